#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Random access to the bytes of an input file (or of a buffer, for the fuzzer), so the readers
// never need more of a file in memory than the piece they are reading.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Fills `dst` with `n` bytes from `offset`; false when they are not all there.
    virtual bool readAt(std::uint64_t offset, void* dst, std::size_t n) = 0;
};

class MemoryByteSource : public ByteSource
{
public:
    MemoryByteSource(const void* data, std::size_t size);
    std::uint64_t size() const override { return length; }
    bool readAt(std::uint64_t offset, void* dst, std::size_t n) override;

private:
    const unsigned char* bytes;
    std::size_t length;
};

class FileByteSource : public ByteSource
{
public:
    // Opens `path` for reading; `error` says why not (errno's text) when that fails.
    FileByteSource(const std::string& path, std::string& error);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool isOpen() const { return fd >= 0; }
    std::uint64_t size() const override { return length; }
    bool readAt(std::uint64_t offset, void* dst, std::size_t n) override;

private:
    int fd = -1;
    std::uint64_t length = 0;
};
