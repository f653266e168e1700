#include "ChildProcess.h"
#include "HostFixture.h"
#include "common/HostileStates.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace hs = hostileStates;

namespace
{
// Loading the bundle is given a generous time (sanitizer builds are slow to start); the
// setState call itself gets a tight one, and a gigabyte of memory on top of what is in use.
constexpr auto kLoadTime = std::chrono::seconds(120);
constexpr auto kCallTime = std::chrono::seconds(20);
constexpr int kMemoryMiB = 1024;

ChildRun runStateChild(const std::string& stateFile)
{
    return runChild({VRX_STATE_CHILD, stateFile, std::to_string(kMemoryMiB)}, kLoadTime, kCallTime);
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
    EXPECT_TRUE(run.exitedCleanly()) << (run.killed ? "over its time limit"
                                                    : "status " + std::to_string(run.status))
                                     << "; output: " << run.output;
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
