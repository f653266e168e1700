// The host's process outlives the X server its plug-in's editor was shown on.
#include "ChildProcess.h"
#include "HostFixture.h"

#include <fcntl.h>

#include <cstdlib>

namespace
{
// An X server of the test's own (Xvfb), on a display number it chooses itself.
struct OwnXServer
{
    pid_t pid = -1;
    std::string display;

    OwnXServer()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        pid = fork();
        if (pid == 0)
        {
            dup2(numberPipe[1], 3);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                   (char*) nullptr);
            _exit(127);
        }
        close(numberPipe[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        for (char c; number.empty() || number.back() != '\n';)
        {
            pollfd p{numberPipe[0], POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0 || read(numberPipe[0], &c, 1) != 1)
                break;
            number += c;
        }
        close(numberPipe[0]);
        if (!number.empty() && number.back() == '\n')
            display = ":" + number.substr(0, number.size() - 1);
    }
    ~OwnXServer()
    {
        if (pid > 0)
        {
            kill(pid, SIGKILL); // the child has usually done so already
            waitpid(pid, nullptr, 0);
        }
    }
};
} // namespace

TEST_F(EditorInHost, PlayingOutlastsTheDisplay)
{
    OwnXServer server;
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
    const std::string ownDisplay = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", server.display.c_str(), 1);
    const auto run = runChild({VRX_DISPLAY_CHILD, std::to_string(server.pid)}, std::chrono::seconds(120));
    setenv("DISPLAY", ownDisplay.c_str(), 1);
    EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << "; output: " << run.output;
    EXPECT_EQ(run.output.rfind("blocks after the display went: ", 0), 0u) << run.output;
}
