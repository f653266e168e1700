// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeypadHost.h"

#include <gtest/gtest.h>

namespace vrxs70::test
{
namespace
{

// Checks how the keypad reacts when a channel's unit becomes locked or is released, and what its
// keys do while the lock lasts. A test changes the mode in the fake pair and calls tick, where the
// pad notices the change; it then presses keys and reads the results from the pad's fields and
// from the fake pair. A release needs its own tick before the channel is locked again, or the pad
// sees no new lock.
constexpr int kLocked = 3; // any non-zero lock mode (looping)
constexpr double kTickMs = 16.0;

struct LockFixture : ::testing::Test
{
    FakePair pair;
    Keypad pad{pair.host()};
    FakePair lowerPair;
    Keypad lowerPad{lowerPair.host(), true};

    void lock(Keypad& k, FakePair& p, int ch)
    {
        p.unitMode[ch] = kLocked;
        k.tick(kTickMs);
    }
};

TEST_F(LockFixture, FreshLockSelectsTheChannelForItsLoopStartWithANotice)
{
    lowerPad.press('C');
    lock(lowerPad, lowerPair, 1);
    EXPECT_EQ(lowerPad.channel, 1);
    EXPECT_EQ(lowerPad.mode, Keypad::kModeLoopPoint);
    EXPECT_EQ(lowerPad.loopPoint, 0);
    EXPECT_EQ(lowerPad.message, "Loc.d");
    // Still the full time although the locking tick lasted 16 ms, so that tick does not count down
    // the notice it starts.
    EXPECT_EQ(lowerPad.messageMs, Keypad::kLockNoticeMs);

    // Seen once only: the notice runs out and is not renewed while the lock lasts.
    lowerPad.tick(Keypad::kLockNoticeMs);
    EXPECT_EQ(lowerPad.messageMs, 0.0);
    lowerPad.tick(kTickMs);
    EXPECT_EQ(lowerPad.messageMs, 0.0);
}

TEST_F(LockFixture, BothChannelsLockingTogetherShowTheSecond)
{
    pair.unitMode[0] = kLocked;
    pair.unitMode[1] = kLocked;
    // Both locks are found in this one tick, and channel 1 takes both the selection and the
    // message.
    pad.tick(kTickMs);
    EXPECT_EQ(pad.channel, 1);
    EXPECT_EQ(pad.message, "Loc.b");
}

TEST_F(LockFixture, SameChannelKeyTogglesLoopStartAndEndFromTheSecondPress)
{
    lock(lowerPad, lowerPair, 1);
    // The lock already selected the start, so the first press only arms the toggle; the four
    // presses give 0, 1, 0, 1.
    lowerPad.press('B');
    EXPECT_EQ(lowerPad.loopPoint, 0);
    lowerPad.press('B');
    EXPECT_EQ(lowerPad.loopPoint, 1);
    lowerPad.press('B');
    EXPECT_EQ(lowerPad.loopPoint, 0);
    lowerPad.press('B');
    EXPECT_EQ(lowerPad.loopPoint, 1);

    // The other locked channel always starts on its loop start.
    lowerPair.unitMode[0] = kLocked;
    // No tick has run since the mode was set, so the key press itself has to read the unit's mode
    // to choose loop-point entry over delay entry.
    lowerPad.press('A');
    EXPECT_EQ(lowerPad.channel, 0);
    EXPECT_EQ(lowerPad.mode, Keypad::kModeLoopPoint);
    EXPECT_EQ(lowerPad.loopPoint, 0);
    lowerPad.press('A');
    EXPECT_EQ(lowerPad.loopPoint, 1);

    // From pitch mode the key returns to loop-point mode on the start, not toggling.
    lowerPad.press('C');
    lowerPad.press('A');
    EXPECT_EQ(lowerPad.mode, Keypad::kModeLoopPoint);
    EXPECT_EQ(lowerPad.loopPoint, 0);
}

TEST_F(LockFixture, NewLockDisarmsTheToggle)
{
    lock(pad, pair, 0);
    pad.press('A');
    pad.press('A');
    ASSERT_EQ(pad.loopPoint, 1);
    pair.unitMode[0] = 0;
    // The pad has to see the unlocked mode once. Without this tick the next lock would look like
    // the old one continuing, and loopPoint would stay 1.
    pad.tick(kTickMs);
    lock(pad, pair, 0);
    EXPECT_EQ(pad.loopPoint, 0);
    pad.press('A');
    EXPECT_EQ(pad.loopPoint, 0);
}

TEST_F(LockFixture, UnlockedChannelKeyLeavesTheLoopPointAlone)
{
    lock(pad, pair, 0);
    pad.press('A');
    pad.press('A');
    pad.press('B'); // channel 1 is not locked
    EXPECT_EQ(pad.mode, Keypad::kModeDelay);
    // loopPoint is one value for the whole pad, not one per channel, so it still holds the choice
    // made on channel 0.
    EXPECT_EQ(pad.loopPoint, 1);
}

TEST_F(LockFixture, ReleaseReturnsTheSelectedChannelToDelayEntry)
{
    lock(pad, pair, 0);
    lock(pad, pair, 1); // selects channel 1
    pair.unitMode[0] = 0;
    pad.tick(kTickMs);
    EXPECT_EQ(pad.mode, Keypad::kModeLoopPoint); // channel 0 was not selected

    pair.unitMode[1] = 0;
    pad.tick(kTickMs);
    EXPECT_EQ(pad.mode, Keypad::kModeDelay);
}

TEST_F(LockFixture, LockOrReleaseDropsAHalfTypedNumber)
{
    // Otherwise a delay being typed would land as a loop point (or the reverse) on commit.
    pressKeys(pad, "25");
    lock(pad, pair, 1);
    EXPECT_EQ(pad.entry, "");
    // With an empty entry this key plays. Had the 25 survived, it would have set the loop start to
    // 25 * 40 = 1000 instead.
    pad.press('#');
    EXPECT_EQ(pair.playCount[1], 1);
    EXPECT_EQ(pair.loopStart[1], 0);

    pressKeys(pad, "12");
    pair.unitMode[1] = 0;
    pad.tick(kTickMs);
    EXPECT_EQ(pad.entry, "");
    pad.press('#');
    EXPECT_DOUBLE_EQ(pair.delay[1], 200.0);
}

TEST_F(LockFixture, LockNoticeCancelsAPendingMemoryPrompt)
{
    pad.press('D');
    lock(pad, pair, 1);
    EXPECT_FALSE(pad.storeArmed);
    // With the prompt cancelled the digit starts a number; while armed it would have recalled
    // memory 5.
    pad.press('5');
    EXPECT_EQ(pad.storeIndex, 1);
    EXPECT_EQ(pad.entry, "5");
}

struct CommandCase
{
    bool upperPair;
    int channel;
    char key;
    const char* message;
};

TEST_F(LockFixture, PlayAndLoopOnTheLockedChannel)
{
    const CommandCase cases[] = {
        {false, 0, '#', "tr.-A"}, {false, 1, '#', "tr.-b"}, {true, 0, '#', "tr.-c"}, {true, 1, '#', "tr.-d"},
        {false, 0, 'D', "LP-A"},  {false, 1, 'D', "LP-b"},  {true, 1, 'D', "LP-d"},
    };
    for (const CommandCase& c : cases)
    {
        // A new pair and pad for each row start the counts at zero and make each lock a fresh one.
        FakePair p;
        Keypad k{p.host(), c.upperPair};
        p.unitMode[c.channel] = kLocked;
        k.tick(kTickMs);
        k.press(c.key);
        EXPECT_EQ(k.message, c.message);
        EXPECT_EQ(k.messageMs, Keypad::kMessageMs);
        EXPECT_FALSE(k.storeArmed);
        // '#' must give one play and no loop, 'D' one loop and no play. On a locked channel 'D'
        // therefore does not open the memory prompt.
        const int plays = c.key == '#' ? 1 : 0;
        EXPECT_EQ(p.playCount[c.channel], plays) << c.message;
        EXPECT_EQ(p.loopCount[c.channel], 1 - plays) << c.message;
        EXPECT_EQ(p.playCount[1 - c.channel] + p.loopCount[1 - c.channel], 0) << c.message;
    }
}

TEST_F(LockFixture, HashWithEmptyEntryDoesNothingOnAnUnlockedChannel)
{
    pad.press('#');
    EXPECT_TRUE(pair.writes.empty());
    EXPECT_EQ(pad.messageMs, 0.0);
}

TEST_F(LockFixture, TypedLoopPointsGoToTheUnitOnly)
{
    lock(pad, pair, 1);
    const Store before = pad.stores[0];
    pair.writes.clear();

    pressKeys(pad, "500#");
    // Loop points are handed over at 40 counts per millisecond: 500 * 40 = 20000.
    EXPECT_EQ(pair.loopStart[1], 20000);
    pressKeys(pad, "BB*0125#"); // loop end; 12.5 ms
    // 12.5 * 40 = 500. This is below the start of 20000 set above, so the pad passes an end on
    // without comparing the two.
    EXPECT_EQ(pair.loopEnd[1], 500);
    pressKeys(pad, "26*#");
    // The end stays selected after a commit, so no channel key is needed here: 26000 ms * 40 =
    // 1040000.
    EXPECT_EQ(pair.loopEnd[1], 1040000);
    EXPECT_EQ(pair.writes.size(), 3u);

    pressKeys(pad, "27*#");
    EXPECT_TRUE(pad.error);
    EXPECT_EQ(pair.loopEnd[1], 1040000);
    EXPECT_EQ(pair.writes.size(), 3u);

    EXPECT_EQ(pad.stores[0].delay[1], before.delay[1]);
    EXPECT_EQ(pad.stores[0].pitch[1], before.pitch[1]);
}

TEST_F(LockFixture, PitchEntryStillWorksOnALockedChannel)
{
    lock(pad, pair, 0);
    pressKeys(pad, "C1*5#");
    EXPECT_NEAR(pair.pitch[0], 1.5, 1e-6);
    EXPECT_EQ(pair.loopStart[0], 0);
}

} // namespace
} // namespace vrxs70::test
