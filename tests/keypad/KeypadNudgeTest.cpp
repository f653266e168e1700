// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeKeypadHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vrxs70::test
{
namespace
{

// Drives a keypad's nudge logic against a fake host and checks the step sizes, clamping and
// hold-to-repeat timing for delay, pitch and loop points. beginNudge makes one step at once, and
// later tick calls add repeats from the milliseconds passed in, until endNudge stops them. Results
// are read from the fake's values, its log of write names and the pad's own stores.
constexpr int kLocked = 3;

struct NudgeFixture : ::testing::Test
{
    // Must stay declared before pad, whose initialiser calls pair.host().
    FakePair pair;
    Keypad pad{pair.host()};

    // The pad takes up the mode set in the fake during a tick; passing zero does so without
    // advancing time.
    void enterLoopMode()
    {
        pair.unitMode[0] = kLocked;
        pad.tick(0.0);
    }

    int writesOf(const std::string& name) const
    {
        return static_cast<int>(std::count(pair.writes.begin(), pair.writes.end(), name));
    }
};

TEST_F(NudgeFixture, SingleStepsClampAndSnap)
{
    // Steps are 0.025 within 0 to 26000, so 25999.99 + 0.025 = 26000.015 ends at 26000 and 0.01 -
    // 0.025 ends at 0.
    struct Case
    {
        double delay;
        int direction;
        double expected;
    };
    for (const Case& c : {Case{0.0, -1, 0.0}, Case{26000.0, +1, 26000.0}, Case{100.0, +1, 100.025},
                          Case{100.0, -1, 99.975}, Case{25999.99, +1, 26000.0}, Case{0.01, -1, 0.0}})
    {
        pair.delay[0] = c.delay;
        pad.beginNudge(c.direction);
        pad.endNudge();
        EXPECT_NEAR(pair.delay[0], c.expected, 1e-4) << c.delay << " " << c.direction;
        EXPECT_EQ(pad.stores[0].delay[0], pair.delay[0]);
    }

    // From here the same nudge calls move pitch, in steps of 0.001 between 0.5 and 2.0.
    pad.press('C');
    for (const Case& c : {Case{2.0, +1, 2.0}, Case{1.0, -1, 0.999}, Case{0.5, -1, 0.5}, Case{0.999, +1, 1.0}})
    {
        pair.pitch[0] = static_cast<float>(c.delay); // the parameter holds floats
        pad.beginNudge(c.direction);
        pad.endNudge();
        EXPECT_NEAR(pair.pitch[0], c.expected, 1e-6) << c.delay << " " << c.direction;
        EXPECT_EQ(pad.stores[0].pitch[0], pair.pitch[0]);
    }
}

TEST_F(NudgeFixture, LoopPointStepsAreClampedToTheMemory)
{
    enterLoopMode();
    pad.beginNudge(-1);
    pad.endNudge();
    EXPECT_EQ(pair.loopStart[0], 0);

    pair.loopStart[0] = 1000;
    pad.beginNudge(+1);
    pad.endNudge();
    EXPECT_EQ(pair.loopStart[0], 1040);

    pad.press('A');
    pad.press('A'); // loop end
    // 1039990 + 40 would be 1040030, past the last allowed point, 1040000.
    pair.loopEnd[0] = 1039990;
    pad.beginNudge(+1);
    pad.endNudge();
    EXPECT_EQ(pair.loopEnd[0], 1040000);
    EXPECT_EQ(pair.loopStart[0], 1040);
    EXPECT_EQ(pad.stores[0].delay[0], 0.0); // memories untouched
}

TEST_F(NudgeFixture, LoopStepGrowsWithTheHoldTime)
{
    enterLoopMode();
    struct Case
    {
        double heldMs;
        std::int64_t step;
    };
    // The step is 40 * 2^(heldMs / 500), rounded and capped at 20000: 250 ms gives 56.57, so 57,
    // while 4500 ms would give 20480.
    for (const Case& c : {Case{0.0, 40}, Case{250.0, 57}, Case{500.0, 80}, Case{1000.0, 160},
                          Case{4000.0, 10240}, Case{4500.0, 20000}, Case{60000.0, 20000}})
    {
        // Far enough from both ends that even a 20000 step isn't clamped, so the step back must
        // land exactly here.
        pair.loopStart[0] = 100000;
        pad.stepOnce(+1, c.heldMs);
        EXPECT_EQ(pair.loopStart[0] - 100000, c.step) << c.heldMs;
        pad.stepOnce(-1, c.heldMs);
        EXPECT_EQ(pair.loopStart[0], 100000) << c.heldMs;
    }
}

TEST_F(NudgeFixture, DelayAutoRepeatStartsAfterTheHoldDelay)
{
    pad.beginNudge(+1);
    EXPECT_EQ(pad.nudgeDirection, 1);
    EXPECT_EQ(writesOf("setDelay0"), 1);

    // 25 ms ticks: 80 steps per second are exactly two per tick.
    for (int i = 0; i < 16; ++i)
        pad.tick(25.0);
    EXPECT_EQ(writesOf("setDelay0"), 1); // held exactly 400 ms: no repeat yet
    pad.tick(25.0);
    EXPECT_EQ(writesOf("setDelay0"), 3);
    for (int i = 0; i < 10; ++i)
        pad.tick(25.0);
    // Ten more ticks at two steps each: 3 + 20.
    EXPECT_EQ(writesOf("setDelay0"), 23);
    EXPECT_NEAR(pair.delay[0], 100.0 + 23 * 0.025, 1e-4);

    pad.endNudge();
    EXPECT_EQ(pad.nudgeDirection, 0);
    pad.tick(1000.0);
    EXPECT_EQ(writesOf("setDelay0"), 23);
}

TEST_F(NudgeFixture, PanelRateTicksGiveAboutFortyEightRepeatsInTheFirstSecond)
{
    pad.beginNudge(-1);
    for (int i = 0; i < 62; ++i) // 992 ms of 16 ms ticks
        pad.tick(16.0);
    // Repeats cover 992 - 400 = 592 ms, and 592 * 0.08 = 47.36 leaves 47 whole steps after the one
    // at the press.
    EXPECT_EQ(writesOf("setDelay0"), 1 + 47);
}

TEST_F(NudgeFixture, PitchAndLoopRepeatAtTwentyPerSecond)
{
    pad.press('C');
    pad.beginNudge(+1);
    for (int i = 0; i < 16 + 8; ++i) // 200 ms past the hold delay
        pad.tick(25.0);
    // At 20 per second a repeat takes 50 ms, so 200 ms holds four.
    EXPECT_EQ(writesOf("setPitch0"), 1 + 4);
    pad.endNudge();

    enterLoopMode();
    pair.writes.clear();
    pad.beginNudge(+1);
    for (int i = 0; i < 18; ++i)
        pad.tick(25.0);
    // One step at the press (40 samples) and one at 450 ms held, sized by the 50 ms beyond the
    // hold delay: round(2^(50/500) * 40) = 43.
    EXPECT_EQ(writesOf("setLoopStart0"), 2);
    EXPECT_EQ(pair.loopStart[0], 40 + 43);
}

TEST_F(NudgeFixture, LateTickCatchesUpTheWholeGap)
{
    pad.beginNudge(+1);
    // One stalled tick that crosses the hold delay is credited in full: 1400 ms at 80 per second.
    pad.tick(1400.0);
    EXPECT_EQ(writesOf("setDelay0"), 1 + 112);
}

TEST_F(NudgeFixture, BackwardsClockDoesNotUndoAnything)
{
    pressKeys(pad, "D");
    pad.tick(100.0);
    const double message = pad.messageMs;
    const double clock = pad.clockMs;
    // A negative interval must leave both the message timer and the clock as they were.
    pad.tick(-50.0);
    EXPECT_EQ(pad.messageMs, message);
    EXPECT_EQ(pad.clockMs, clock);
}

} // namespace
} // namespace vrxs70::test
