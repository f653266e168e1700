/*
 * Serves byte ranges from memory or from an open file, all or nothing: a range that runs past the
 * recorded length is refused before any byte is copied.
 */
#include "ByteSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keeps the pointer without copying, so the buffer must outlive this object.
MemoryByteSource::MemoryByteSource(const void* data, std::size_t size)
    : bytes(static_cast<const unsigned char*>(data)), length(size)
{
}

bool MemoryByteSource::readAt(std::uint64_t offset, void* dst, std::size_t n)
{
    // Written as a subtraction because offset + n could wrap. With length 10 and offset 8, n = 2
    // passes and n = 3 fails.
    if (offset > length || n > length - offset)
        return false;
    if (n > 0)
        std::memcpy(dst, bytes + offset, n);
    return true;
}

FileByteSource::FileByteSource(const std::string& path, std::string& error)
{
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
    {
        // Read errno before close(), which may change it.
        error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        return;
    }
    if (!S_ISREG(st.st_mode))
    {
        error = "not a regular file";
        ::close(fd);
        fd = -1;
        return;
    }
    length = (std::uint64_t) st.st_size;
}

FileByteSource::~FileByteSource()
{
    if (fd >= 0)
        ::close(fd);
}

bool FileByteSource::readAt(std::uint64_t offset, void* dst, std::size_t n)
{
    if (fd < 0 || offset > length || n > length - offset)
        return false;
    auto* out = static_cast<unsigned char*>(dst);
    while (n > 0)
    {
        // pread may return fewer bytes than asked, so the loop advances until n reaches 0; a
        // signal merely repeats the call.
        const auto got = ::pread(fd, out, n, (off_t) offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false; // an error, or the file shrank under us
        out += got;
        offset += (std::uint64_t) got;
        n -= (std::size_t) got;
    }
    return true;
}
