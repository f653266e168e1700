// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeypadHost.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vrxs70::test
{
namespace
{

struct EntryFixture : ::testing::Test
{
    FakePair pair; // starts at delays 100 / 200 ms, pitches 1.0
    Keypad pad{pair.host()};
};

struct EntryCase
{
    const char* keys;
    bool error;
    const char* entry;
    int mode;
    int channel;
    double delay0;
    double delay1;
    double pitch0;
    double pitch1;
};

std::ostream& operator<<(std::ostream& os, const EntryCase& c)
{
    return os << '"' << c.keys << '"';
}

class EntrySequence : public EntryFixture, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(EntrySequence, EndsInExpectedState)
{
    const EntryCase& c = GetParam();
    pressKeys(pad, c.keys);
    EXPECT_EQ(pad.error, c.error);
    EXPECT_EQ(pad.entry, c.entry);
    EXPECT_EQ(pad.mode, c.mode);
    EXPECT_EQ(pad.channel, c.channel);
    EXPECT_NEAR(pair.delay[0], c.delay0, 1e-4);
    EXPECT_NEAR(pair.delay[1], c.delay1, 1e-4);
    EXPECT_NEAR(pair.pitch[0], c.pitch0, 1e-6);
    EXPECT_NEAR(pair.pitch[1], c.pitch1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntrySequence,
    ::testing::Values(
        // Delay entry in ms, or in seconds with '*' as the decimal point.
        EntryCase{"250#", false, "", 0, 0, 250.0, 200.0, 1.0, 1.0},
        EntryCase{"1*5#", false, "", 0, 0, 1500.0, 200.0, 1.0, 1.0},
        EntryCase{"*5#", false, "", 0, 0, 500.0, 200.0, 1.0, 1.0},
        EntryCase{"26*#", false, "", 0, 0, 26000.0, 200.0, 1.0, 1.0},
        EntryCase{"1*234#", false, "", 0, 0, 1234.0, 200.0, 1.0, 1.0},
        EntryCase{"*0001#", false, "", 0, 0, 0.1, 200.0, 1.0, 1.0},
        EntryCase{"0#", false, "", 0, 0, 0.0, 200.0, 1.0, 1.0},
        EntryCase{"B75#", false, "", 0, 1, 100.0, 75.0, 1.0, 1.0},
        EntryCase{"25", false, "25", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"#", false, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        // Rejections leave the values alone.
        EntryCase{"26*01#", true, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"27*#", true, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"12345", true, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"1*2*", true, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"*#", true, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        // Four digits plus a point is still a legal length.
        EntryCase{"12*34", false, "12*34", 0, 0, 100.0, 200.0, 1.0, 1.0},
        // Pitch entry: the number is the ratio itself, '*' or not.
        EntryCase{"C1*5#", false, "", 1, 0, 100.0, 200.0, 1.5, 1.0},
        EntryCase{"C2#", false, "", 1, 0, 100.0, 200.0, 2.0, 1.0},
        EntryCase{"C*5#", false, "", 1, 0, 100.0, 200.0, 0.5, 1.0},
        EntryCase{"BC0*75#", false, "", 1, 1, 100.0, 200.0, 1.0, 0.75},
        EntryCase{"C3#", true, "", 1, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"C0*4#", true, "", 1, 0, 100.0, 200.0, 1.0, 1.0},
        // Channel and pitch keys drop a half-typed number; a channel key leaves pitch mode.
        EntryCase{"C1*5B", false, "", 0, 1, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"12C", false, "", 1, 0, 100.0, 200.0, 1.0, 1.0},
        // An error is dismissed by the next key; only A, B and C then act as well.
        EntryCase{"123457", false, "", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"1234577", false, "7", 0, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"12345B", false, "", 0, 1, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"12345C", false, "", 1, 0, 100.0, 200.0, 1.0, 1.0},
        EntryCase{"*#*", false, "", 0, 0, 100.0, 200.0, 1.0, 1.0}));

TEST_F(EntryFixture, RejectedInputNeverReachesTheHost)
{
    for (const char* keys : {"12345", "1*2*", "*#", "27*#", "26*01#", "C3#", "C0*4#"})
    {
        pad.reset();
        pair.writes.clear();
        pressKeys(pad, keys);
        EXPECT_TRUE(pad.error) << keys;
        EXPECT_TRUE(pair.writes.empty()) << keys;
    }
}

TEST_F(EntryFixture, ErrorStaysUntilTheNextKeyWhateverTheTime)
{
    pressKeys(pad, "99999");
    ASSERT_TRUE(pad.error);
    pad.tick(60000.0);
    EXPECT_TRUE(pad.error);
    pad.press('#');
    EXPECT_FALSE(pad.error);
    EXPECT_TRUE(pair.writes.empty());
}

TEST_F(EntryFixture, DelayIsHandedOverUnroundedAndExactInSeconds)
{
    // Seconds are scaled without a detour through 0.025 * 1000, which is not exactly 25.
    pressKeys(pad, "*025#");
    EXPECT_EQ(pair.lastDelayArg, 25.0);
    pressKeys(pad, "C1*001#");
    EXPECT_EQ(pair.lastPitchArg, 1.001);
}

TEST_F(EntryFixture, AcceptedEntryUpdatesTheSelectedMemoryWithSnappedValues)
{
    pressKeys(pad, "C*5555#"); // the pitch parameter snaps 0.5555 to its 0.001 grid
    pressKeys(pad, "B250#");
    const Store& memory = pad.stores[0];
    EXPECT_EQ(memory.pitch[0], pair.pitch[0]);
    EXPECT_NE(memory.pitch[0], 0.5555);
    EXPECT_EQ(memory.delay[1], 250.0);
    EXPECT_EQ(memory.delay[0], 100.0);
    for (int n = 1; n < Keypad::kStoreCount; ++n)
        EXPECT_EQ(pad.stores[n].delay[1], 0.0) << "memory " << n + 1;
}

TEST_F(EntryFixture, UnknownKeysAreIgnoredButStillDismissState)
{
    pressKeys(pad, "12");
    pad.press('x');
    EXPECT_EQ(pad.entry, "12");
    pressKeys(pad, "345");
    pad.press('?');
    EXPECT_FALSE(pad.error);
    EXPECT_TRUE(pair.writes.empty());
}

TEST_F(EntryFixture, ResetClearsTheEditingStateButKeepsMemories)
{
    pressKeys(pad, "D3");     // select memory 3
    pressKeys(pad, "BC1*2#"); // pitch of channel 1, saved to memory 3
    pressKeys(pad, "12");
    pad.reset();
    EXPECT_EQ(pad.entry, "");
    EXPECT_EQ(pad.mode, Keypad::kModeDelay);
    EXPECT_EQ(pad.channel, 0);
    EXPECT_EQ(pad.messageMs, 0.0);
    EXPECT_EQ(pad.storeIndex, 3);
    EXPECT_NEAR(pad.stores[2].pitch[1], 1.2, 1e-6);

    pressKeys(pad, "12345");
    pad.press('D');
    pad.press('D'); // arms the memory prompt
    ASSERT_TRUE(pad.storeArmed);
    pad.reset();
    EXPECT_FALSE(pad.storeArmed);
    EXPECT_FALSE(pad.error);
}

} // namespace
} // namespace vrxs70::test
