// Rendering needs no display: loading the plug-in and processing never connect to an X server,
// so a server that is missing, hung or goes away cannot stop a render.
#include "RenderFixture.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// A listening socket where an X server's would be, for a display number no server uses. It never
// answers, so a client that connects waits for the server's greeting for good.
class SilentXServer
{
public:
    SilentXServer()
    {
        ::mkdir(kFolder, 01777); // made by the first X server on a machine; may be missing here
        for (int n = 590; n < 690 && fd < 0; ++n)
        {
            const auto path = std::string(kFolder) + "/X" + std::to_string(n);
            if (::access(path.c_str(), F_OK) == 0)
                continue;
            const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
            if (s >= 0 && ::bind(s, (sockaddr*) &address, sizeof(address)) == 0 && ::listen(s, 8) == 0)
            {
                fd = s;
                socketPath = path;
                display = ":" + std::to_string(n);
            }
            else if (s >= 0)
                ::close(s);
        }
    }
    ~SilentXServer()
    {
        if (fd >= 0)
        {
            ::close(fd);
            ::unlink(socketPath.c_str());
        }
    }
    bool listening() const { return fd >= 0; }
    // Takes every connection made so far; says how many there were.
    int connections()
    {
        int count = 0;
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ++count)
            ::close(c);
        return count;
    }

    std::string display;

private:
    static constexpr const char* kFolder = "/tmp/.X11-unix";
    int fd = -1;
    std::string socketPath;
};
} // namespace

TEST_F(RenderTest, RendersWithoutConnectingToADisplay)
{
    writeFile(file("in.wav"), testSignal(2, 48000), 48000.0, 24);
    SilentXServer server;
    ASSERT_TRUE(server.listening());
    // A client waiting for the silent server would never finish; `timeout` ends it.
    const auto withDisplay =
        render({"--tail", "1", "in.wav", "with-display.wav"}, "DISPLAY=" + server.display + " timeout 60");
    EXPECT_EQ(withDisplay.exitCode, 0) << withDisplay.err;
    EXPECT_EQ(server.connections(), 0);
    const auto without = render({"--tail", "1", "in.wav", "without.wav"}, "unset DISPLAY;");
    ASSERT_EQ(without.exitCode, 0) << without.err;
    juce::MemoryBlock a, b;
    ASSERT_TRUE(file("with-display.wav").loadFileAsData(a));
    ASSERT_TRUE(file("without.wav").loadFileAsData(b));
    EXPECT_TRUE(a == b);
}
