#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

// State strings a damaged session or a hostile file hands the LV2 build's restore, each in a plain
// LV2 host of its own (tests/lv2/child/Lv2StateChild.cpp) under a memory limit: the host lives, is
// told the restore failed, and the settings stay as they were.
namespace
{
// Generous: sanitizer builds are slow to load the plug-in.
constexpr auto kChildTime = std::chrono::seconds(120);

// Hands "string" cases' text over in a file: some are longer than a command line may be.
ChildRun runStateChild(std::vector<std::string> args)
{
    std::string file;
    if (args[0] == "string")
    {
        auto path = (std::filesystem::temp_directory_path() / "vrx-lv2-state-XXXXXX").string();
        const int fd = mkstemp(path.data());
        if (fd < 0 || write(fd, args[1].data(), args[1].size()) != (ssize_t) args[1].size())
            throw std::runtime_error("could not write the state text");
        close(fd);
        file = args[1] = path;
    }
    args.insert(args.begin(), VRX_LV2_STATE_CHILD);
    auto run = runChild(args, kChildTime);
    if (!file.empty())
        unlink(file.c_str());
    return run;
}

struct Case
{
    const char* name;
    std::vector<std::string> args;
    const char* expected;
};

constexpr auto kRefused = "restoring: error 1, settings unchanged\n";

// The text form of a state: its size in bytes, a dot, then six bits per character.
const Case kCases[] = {
    {"negative size", {"string", "-1.ABCD"}, kRefused},
    {"2 GiB size", {"string", "2147483648.ABCD"}, kRefused},
    {"4 GiB less one", {"string", "4294967295.ABCD"}, kRefused},
    {"size over the cap, text to match", {"string", "4194305." + std::string(5592407, 'A')}, kRefused},
    {"size larger than the text", {"string", "100000.ABCDEFGH"}, kRefused},
    {"size smaller than the text", {"string", "3.ABCDEFGH"}, kRefused},
    {"not base64", {"string", "6.AB!@CDEF"}, kRefused},
    {"no size", {"string", ".ABCD"}, kRefused},
    {"no dot", {"string", "ABCD"}, kRefused},
    {"empty", {"string", ""}, kRefused},
    {"size zero", {"string", "0."}, kRefused},
    // Text that decodes, to blocks the plug-in refuses: zeros, and a repeating byte pattern.
    {"1000 zero bytes", {"string", "1000." + std::string(1334, '.')}, kRefused},
    {"1000 patterned bytes", {"string", "1000." + std::string(1334, 'A')}, kRefused},
    {"program out of range", {"program", "100000"}, kRefused},
    {"negative program", {"program", "-1"}, kRefused},
    // What the plug-in itself saves is still restored.
    {"program", {"program", "42"}, "restoring: success, settings changed\n"},
    {"saved state", {"saved"}, "restoring: success, settings as restored\n"},
};
} // namespace

TEST(Lv2HostileStates, RestoreReportsFailureAndChangesNothing)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const auto run = runStateChild(c.args);
        EXPECT_TRUE(run.exitedCleanly()) << "status " << run.status << "; output: " << run.output;
        EXPECT_EQ(run.output, c.expected);
    }
}
