#include "ChildProcess.h"
#include "HostFixture.h"

// Hosts that break the processing contract (in offline renders, after errors): blocks longer than
// the length given to setupProcessing, negative lengths, audio before the plug-in is set up. Each
// is made through the plug-in's IAudioProcessor in a child process (tests/host/child/ProcessChild),
// since on a faulty build such a call corrupts the heap or crashes.
namespace
{
// Generous: the child loads the bundle once or twice, which sanitizer builds are slow to do.
constexpr auto kChildTime = std::chrono::seconds(240);

ChildRun runProcessChild(std::vector<std::string> args)
{
    args.insert(args.begin(), VRX_PROCESS_CHILD);
    return runChild(args, kChildTime);
}
} // namespace

// A call the plug-in cannot honour is refused and writes nothing: not into the host's buffers, not
// past the end of its own.
TEST_F(HostTest, OutOfContractProcessCallsAreRefusedWithNothingWritten)
{
    const std::vector<std::string> cases[] = {
        {"unprepared", "512"}, // before setupProcessing and setActive
        {"set-up", "512"},     // setupProcessing without setActive
        {"released", "512"},   // after setActive(false)
        {"negative", "-1"},    // on a prepared instance
        {"negative", "-2147483648"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c[0] + " " + c[1]);
        const auto run = runProcessChild({"refused", c[0], c[1]});
        EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << "; output: " << run.output;
        EXPECT_EQ(run.output, "result false, buffers untouched\n");
    }
}

// Blocks longer than the prepared 512 samples are processed whole, and a second of them sounds
// exactly like the same input given in one block to an instance prepared for all of it.
TEST_F(HostTest, BlocksLongerThanPreparedSoundLikeOneBlock)
{
    const std::vector<int> cases[] = {
        {1024},                               // twice the prepared length
        {4096},                               // eight times
        {513},                                // one sample more
        {777, 1, 1537, 511, 3001, 512, 2049}, // odd lengths, within and past it, in a row
    };
    for (const auto& lengths : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(lengths));
        std::vector<std::string> args{"pieces"};
        for (const int length : lengths)
            args.push_back(std::to_string(length));
        const auto run = runProcessChild(args);
        EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << "; output: " << run.output;
        const std::string same = "same as one block, peak ";
        if (run.output.rfind(same, 0) != 0)
        {
            ADD_FAILURE() << "expected \"" << same << "\"; output: " << run.output;
            continue;
        }
        // The comparison means something only if the plug-in sounded.
        EXPECT_GT(std::stof(run.output.substr(same.size())), 0.05f) << run.output;
    }
}

// Host calls outside the contract get the contract's answer and change nothing: no exception out
// of the module, no set-up the plug-in cannot run, no NaN stored.
TEST_F(HostTest, OutOfContractHostCallsGetTheContractsAnswer)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"parameter-info", "40"}, "result invalid\n"}, // one past the count
        {{"parameter-info", "-1"}, "result invalid\n"},
        {{"parameter-info", "2147483647"}, "result invalid\n"},
        {{"unit-info", "-2147483648"}, "result invalid\n"},
        {{"set-up-rate", "0"}, "result false\n"},
        {{"set-up-rate", "nan"}, "result false\n"},
        {{"set-up-rate", "-48000"}, "result false\n"},
        {{"set-up-rate", "inf"}, "result false\n"},
        {{"set-up-block", "2147483647"}, "result false\n"},
        {{"set-up-while-active"}, "result false\n"},
        {{"process-64"}, "result false, buffers untouched\n"},
        {{"buses", "2"}, "result false\n"},
        {{"nan-value"}, "result invalid, value kept\n"},
        // Text for the first parameter, an input level: a plain number, or nothing.
        {{"value-text", "nan"}, "result false\n"},
        {{"value-text", "abc"}, "result false\n"},
        {{"value-text", "12abc"}, "result false\n"},
        {{"value-text", ""}, "result false\n"},
        {{"value-text", "1e2"}, "result false\n"},
        {{"value-text", "4.9 ms"}, "result false\n"}, // a unit of another kind
        {{"value-text", "4.9"}, "result ok\n"},
        {{"value-text", " 10 "}, "result ok\n"},
    };
    for (const auto& [args, expected] : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::vector<std::string> call{"call"};
        call.insert(call.end(), args.begin(), args.end());
        const auto run = runProcessChild(call);
        EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << "; output: " << run.output;
        EXPECT_EQ(run.output, expected);
    }
}
