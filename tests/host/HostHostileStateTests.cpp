#include "HostFixture.h"
#include "common/HostileStates.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace hs = hostileStates;

namespace
{
using Clock = std::chrono::steady_clock;

// Loading the bundle is given a generous time (sanitizer builds are slow to start); the
// setState call itself gets a tight one, and a gigabyte of memory on top of what is in use.
constexpr auto kLoadTime = std::chrono::seconds(120);
constexpr auto kCallTime = std::chrono::seconds(20);
constexpr int kMemoryMiB = 1024;

struct ChildRun
{
    std::string output;
    bool killed = false;
    int status = 0;
};

// Runs the state child on `stateFile`, killing it when it overruns either time limit.
ChildRun runStateChild(const std::string& stateFile)
{
    std::string exe = VRX_STATE_CHILD, file = stateFile, memory = std::to_string(kMemoryMiB);
    char* argv[] = {exe.data(), file.data(), memory.data(), nullptr};
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv);
        _exit(127);
    }
    close(out[1]);

    ChildRun run;
    auto deadline = Clock::now() + kLoadTime;
    for (bool ready = false;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
        {
            kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, (int) left.count()) <= 0)
            continue;
        char buffer[256];
        const auto n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        run.output.append(buffer, (size_t) n);
        if (!ready && run.output.find("ready\n") != std::string::npos)
        {
            ready = true;
            deadline = Clock::now() + kCallTime;
        }
    }
    close(out[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// Runs the child on one saved-state document; the call's time in ms, or a failure.
std::optional<double> timeStateCall(const std::string& document, bool accepted)
{
    const auto block = hs::wrap(document);
    juce::TemporaryFile file;
    if (!file.getFile().replaceWithData(block.data(), block.size()))
    {
        ADD_FAILURE() << "cannot write the state file";
        return std::nullopt;
    }
    const auto run = runStateChild(file.getFile().getFullPathName().toStdString());
    EXPECT_FALSE(run.killed) << "over its time limit; output: " << run.output;
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "status " << run.status << "; output: " << run.output;
    const std::string expected = std::string("ready\n") + (accepted ? "changed " : "unchanged ");
    const auto at = run.output.find(expected);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << "expected \"" << expected.substr(6) << "\"; output: " << run.output;
        return std::nullopt;
    }
    return std::atof(run.output.c_str() + at + expected.size());
}
} // namespace

// Each hostile class of saved state, handed to IComponent::setState in a child process: a hang
// or a runaway allocation fails here instead of stalling the run. Refused states change
// nothing; the largest accepted ones are read. Every answer takes about as long as reading the
// largest ordinary document does in the same run: work that grows faster than the block shows.
TEST_F(HostTest, HostileStatesAreAnsweredInBoundedTimeAndMemory)
{
    const auto ordinary = timeStateCall(hs::largestOrdinary().make(), true);
    ASSERT_TRUE(ordinary.has_value());
    // Ten times the ordinary read; a scheduling delay on a busy machine alone can take the floor.
    const double limit = std::max(10.0 * *ordinary, 200.0);
    for (const auto& c : hs::kCases)
    {
        SCOPED_TRACE(c.name);
        const auto ms = timeStateCall(c.make(), c.verdict == hs::StateRefusal::none);
        if (!ms)
            continue;
        EXPECT_LE(*ms, limit) << "the largest ordinary document took " << *ordinary << " ms";
        RecordProperty(std::string(c.name) + " ms", std::to_string(*ms));
    }
}
