// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeypadHost.h"

#include <gtest/gtest.h>

namespace vrxs70::test
{
namespace
{

// Checks the keypad's nine memories: recalling one through the 'D' prompt, clearing them all, and
// saving edits into the selected one. Setup fills them with differing values without writing to
// the host, so a wrong memory or channel shows in the numbers; memory 5, for example, holds delays
// 50 and 100 and pitches 0.9 and 1.5. Memories are numbered from 1 but the array from 0, and the
// pad starts on memory 1.
struct MemoryFixture : ::testing::Test
{
    FakePair pair;
    Keypad pad{pair.host()};

    void SetUp() override
    {
        for (int n = 0; n < Keypad::kStoreCount; ++n)
            pad.stores[n] = Store{{10.0 * (n + 1), 20.0 * (n + 1)}, {0.5 + 0.1 * n, 1.9 - 0.1 * n}};
    }
};

TEST_F(MemoryFixture, PromptShowsSelectedMemoryUntilTheNextKey)
{
    pad.press('D');
    EXPECT_TRUE(pad.storeArmed);
    EXPECT_EQ(pad.message, "Str.1");
    // The prompt does run out in the end, but only after more than this minute.
    pad.tick(60000.0);
    EXPECT_GT(pad.messageMs, 0.0);
    EXPECT_TRUE(pad.storeArmed);
    EXPECT_TRUE(pair.writes.empty());
}

TEST_F(MemoryFixture, DigitRecallsThatMemoryIntoBothChannels)
{
    pressKeys(pad, "D5");
    EXPECT_FALSE(pad.storeArmed);
    EXPECT_EQ(pad.storeIndex, 5);
    EXPECT_EQ(pad.message, "Str.5");
    EXPECT_EQ(pad.messageMs, Keypad::kMessageMs);
    EXPECT_DOUBLE_EQ(pair.delay[0], 50.0);
    EXPECT_DOUBLE_EQ(pair.delay[1], 100.0);
    EXPECT_NEAR(pair.pitch[0], 0.9, 1e-6);
    EXPECT_NEAR(pair.pitch[1], 1.5, 1e-6);
    EXPECT_TRUE(pad.entry.empty());

    pad.tick(1499.0);
    EXPECT_GT(pad.messageMs, 0.0);
    // 1499 + 1 = 1500 ms uses up the message time, and the countdown stops at exactly zero.
    pad.tick(1.0);
    EXPECT_EQ(pad.messageMs, 0.0);

    // The prompt now names the newly selected memory.
    pad.press('D');
    EXPECT_EQ(pad.message, "Str.5");
}

TEST_F(MemoryFixture, ZeroClearsAllMemoriesAndResetsBothChannels)
{
    pressKeys(pad, "D3");
    // 0 is a command and not a memory number, so the selection stays on 3 while all memories are
    // cleared.
    pressKeys(pad, "D0");
    EXPECT_EQ(pad.storeIndex, 3);
    EXPECT_EQ(pad.message, "Str.0");
    for (const Store& s : pad.stores)
    {
        EXPECT_EQ(s.delay[0], 0.0);
        EXPECT_EQ(s.delay[1], 0.0);
        EXPECT_EQ(s.pitch[0], 1.0);
        EXPECT_EQ(s.pitch[1], 1.0);
    }
    EXPECT_EQ(pair.delay[0], 0.0);
    EXPECT_EQ(pair.delay[1], 0.0);
    EXPECT_EQ(pair.pitch[0], 1.0);
    EXPECT_EQ(pair.pitch[1], 1.0);
}

TEST_F(MemoryFixture, OtherKeysCancelThePromptAndActAsUsual)
{
    pressKeys(pad, "DB");
    EXPECT_FALSE(pad.storeArmed);
    EXPECT_EQ(pad.channel, 1);
    EXPECT_EQ(pad.messageMs, 0.0);

    pressKeys(pad, "DA");
    EXPECT_EQ(pad.channel, 0);

    pressKeys(pad, "D*5#");
    EXPECT_EQ(pad.storeIndex, 1);
    EXPECT_DOUBLE_EQ(pair.delay[0], 500.0);
    EXPECT_EQ(pair.writes.size(), 1u); // only the delay write, no recall
}

TEST_F(MemoryFixture, ExpiredPromptIsCancelled)
{
    pad.press('D');
    pad.tick(Keypad::kPromptMs + 1.0);
    EXPECT_FALSE(pad.storeArmed);
    pad.press('4');
    EXPECT_EQ(pad.entry, "4");
    EXPECT_EQ(pad.storeIndex, 1);
}

TEST_F(MemoryFixture, EditsFollowTheSelectedMemoryOnly)
{
    pressKeys(pad, "D7");
    pressKeys(pad, "B1*5#");
    // The nudge adds one 0.025 ms step without waiting for a tick: 1500 becomes 1500.025.
    pad.beginNudge(+1);
    pad.endNudge();
    EXPECT_NEAR(pad.stores[6].delay[1], 1500.025, 1e-4);
    // Compared exactly, because the memory must hold the value the host kept after snapping and
    // float storage, not the one handed over.
    EXPECT_EQ(pad.stores[6].delay[1], pair.delay[1]);
    EXPECT_DOUBLE_EQ(pad.stores[6].delay[0], 70.0);
    EXPECT_DOUBLE_EQ(pad.stores[5].delay[1], 120.0);
    EXPECT_DOUBLE_EQ(pad.stores[7].delay[1], 160.0);
}

TEST_F(MemoryFixture, OutOfRangeSelectionNeverWritesOutsideTheMemories)
{
    // An index outside 1 to 9 is brought to the nearest end on saving: 42 lands in array slot 8,
    // and -3 in slot 0.
    pad.storeIndex = 42;
    pressKeys(pad, "333#");
    EXPECT_DOUBLE_EQ(pad.stores[8].delay[0], 333.0);
    pad.storeIndex = -3;
    pressKeys(pad, "444#");
    EXPECT_DOUBLE_EQ(pad.stores[0].delay[0], 444.0);
}

} // namespace
} // namespace vrxs70::test
