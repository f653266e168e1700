// The engine's output bits on its reference renders, pinned by hashes taken before the speed
// work. A change here means a change of arithmetic: if it is wanted, the failure message gives
// the new table row.
#include "ReferenceSignals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace enginetest;

namespace
{

struct Pinned
{
    const char* name;
    double rate;
    uint64_t hash;
};

// clang-format off
const Pinned kPinned[] = {
    {"heavy", 44100.0, 0x768dd7dab8015064ull},
    {"heavy", 48000.0, 0x2b5bbcf3c2b63615ull},
    {"heavy", 96000.0, 0x18076b14b3eb31a6ull},
    {"heavy", 192000.0, 0xfcffad93805ec87bull},
    {"heavy in blocks of 37", 48000.0, 0x2b5bbcf3c2b63615ull},
    {"heavy at 32 kHz", 32000.0, 0xd08b132727319fe1ull},
    {"four delays", 48000.0, 0x331ad4400f3319e5ull},
    {"routings, power and dual switched", 48000.0, 0x7a7b0394a73206d1ull},
    {"delays and pitch moved every block", 44100.0, 0x41f1550044ef54b4ull},
    {"VCO free and linked, crystal return", 48000.0, 0xb8b4050b0a72ad68ull},
    {"lock-in playback", 48000.0, 0x5277709d7f64f3bfull},
};
// clang-format on

} // namespace

TEST(ReferenceOutput, BitsMatchThePinnedRenders)
{
    auto engine = preparedEngine(48000.0);
    for (const auto& c : referenceCases())
    {
        const Stereo out = renderReference(*engine, c, vrxt590::InstructionSet::kBaseline);
        // A silent or broken render would pin nothing worth keeping.
        EXPECT_GT(maxAbs(out.left) + maxAbs(out.right), 0.05f) << c.name;
        const uint64_t h = hashBits(out);
        const Pinned* pinned = nullptr;
        for (const auto& p : kPinned)
            if (c.name == p.name && c.rate == p.rate)
                pinned = &p;
        char row[160];
        std::snprintf(row, sizeof row, "    {\"%s\", %.1f, 0x%016llxull},", c.name.c_str(), c.rate,
                      static_cast<unsigned long long>(h));
        if (pinned == nullptr)
            ADD_FAILURE() << "no pinned hash; new row:\n" << row;
        else
            EXPECT_EQ(pinned->hash, h) << "new row:\n" << row;
    }
}

// The wide sample loop must give exactly the baseline's bits (no fused multiply-adds, no other
// order of summation); it runs only where the processor has the instructions.
TEST(ReferenceOutput, WideInstructionSetGivesTheBaselineBits)
{
    if (!vrxt590::QuadEngine::supports(vrxt590::InstructionSet::kWide))
        GTEST_SKIP() << "this processor lacks the wide instruction set";
    auto engine = preparedEngine(48000.0);
    engine->setInstructionSet(vrxt590::InstructionSet::kWide);
    ASSERT_EQ(engine->getInstructionSet(), vrxt590::InstructionSet::kWide);
    for (const auto& c : referenceCases())
    {
        const Stereo narrow = renderReference(*engine, c, vrxt590::InstructionSet::kBaseline);
        const Stereo wide = renderReference(*engine, c, vrxt590::InstructionSet::kWide);
        ASSERT_EQ(narrow.left.size(), wide.left.size());
        size_t firstDifference = narrow.left.size();
        for (size_t i = 0; i < narrow.left.size() && firstDifference == narrow.left.size(); ++i)
            if (std::memcmp(&narrow.left[i], &wide.left[i], sizeof(float)) != 0 ||
                std::memcmp(&narrow.right[i], &wide.right[i], sizeof(float)) != 0)
                firstDifference = i;
        EXPECT_EQ(firstDifference, narrow.left.size()) << c.name << " at " << c.rate << " Hz";
    }
}
