// The lock-in demonstration behind the README's plot, run as its tool runs it: the processor with
// its keypad driven like the panel does, a channel locked after a phrase, its loop points typed
// and looped with 'D'. What a listener hears is checked, not the engine's internals.
#include "tools/generators/lockin/LockInDemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
constexpr double kInternalRate = 40000.0;
constexpr std::int64_t kTypedStart = 969200; // 24.23 s
constexpr std::int64_t kTypedEnd = 1009200;  // 25.23 s

const lockindemo::Result& demo()
{
    static const lockindemo::Result result = lockindemo::run();
    return result;
}

float peak(const std::vector<float>& x, int from, int to)
{
    float p = 0.0f;
    for (int i = std::max(from, 0); i < std::min(to, (int) x.size()); ++i)
        p = std::max(p, std::fabs(x[(size_t) i]));
    return p;
}

double rms(const std::vector<float>& x, int from, int count)
{
    double sum = 0.0;
    for (int i = from; i < from + count; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt(sum / count);
}

int latencySamples(const lockindemo::Result& r)
{
    return (int) std::ceil(r.converterLatencySeconds * r.sampleRate);
}
} // namespace

TEST(LockInDemo, OutputIsFinite)
{
    const auto& r = demo();
    ASSERT_FALSE(r.right.empty());
    for (const auto* channel : {&r.left, &r.right})
        EXPECT_TRUE(std::all_of(channel->begin(), channel->end(), [](float v) { return std::isfinite(v); }));
}

TEST(LockInDemo, LockingCutsTheEchoAndTheChannelStaysSilentUntilLooped)
{
    const auto& r = demo();
    const int ms = (int) (r.sampleRate / 1000.0);
    ASSERT_GT(r.lockSample, 0);
    ASSERT_GT(r.loopSample, r.lockSample);
    // The echo of the last note is still sounding when the lever goes up...
    EXPECT_GT(peak(r.right, r.lockSample - 20 * ms, r.lockSample), 0.05f);
    // ...fades within a few milliseconds, and nothing sounds while the loop points are typed.
    EXPECT_EQ(peak(r.right, r.lockSample + 5 * ms, r.loopSample + latencySamples(r)), 0.0f);
}

TEST(LockInDemo, TypedLoopRepeatsWithItsLength)
{
    const auto& r = demo();
    EXPECT_EQ(r.finalLockMode, 3); // looping
    // Both points were typed into silence between notes, where there is no crossing to snap to.
    ASSERT_EQ(r.loopStart, kTypedStart);
    ASSERT_EQ(r.loopEnd, kTypedEnd);

    const double periodExact = (double) (r.loopEnd - r.loopStart) / kInternalRate * r.sampleRate;
    const int period = (int) std::lround(periodExact);
    ASSERT_DOUBLE_EQ(periodExact, period);
    const int first = r.loopSample + latencySamples(r);
    const int repeats = ((int) r.right.size() - first) / period;
    ASSERT_GE(repeats, 3);

    // The loop holds the two notes it was set around, at their own level.
    const int inputFrom = (int) std::lround(r.loopStartInputSeconds * r.sampleRate);
    const double inputLevel = rms(r.input, inputFrom, period);
    EXPECT_GT(inputLevel, 0.05);
    for (int k = 0; k < repeats; ++k)
        EXPECT_NEAR(rms(r.right, first + k * period, period), inputLevel, 0.1 * inputLevel) << "repeat " << k;

    for (int k = 1; k < repeats; ++k)
    {
        float worst = 0.0f;
        for (int i = 0; i < period; ++i)
        {
            const size_t n = (size_t) (first + k * period + i);
            worst = std::max(worst, std::fabs(r.right[n] - r.right[n - (size_t) period]));
        }
        EXPECT_LT(worst, 1.0e-4f) << "repeat " << k << " differs from the one before";
    }
}

TEST(LockInDemo, KeypadShowsTheLockThenEditsStartAndEndThenLoops)
{
    const auto& r = demo();
    ASSERT_FALSE(r.display.empty());
    EXPECT_EQ(r.display.front().mode, 0);

    struct Expected
    {
        const char* text;
        int mode;
        int loopPoint;
    };
    // In order, with anything in between: the lock notice, the loop start being typed, the loop
    // end being typed (after 'B' twice), the loop message, then the loop end the unit applied.
    const Expected steps[] = {
        {"Loc.b", 2, 0}, {"24.23", 2, 0}, {"25.23", 2, 1}, {"LP-b", 2, 1}, {"25.23", 2, 1}};
    size_t found = 0;
    int lastSample = 0;
    for (const auto& moment : r.display)
    {
        if (found == std::size(steps))
            break;
        const auto& want = steps[found];
        if (moment.text == want.text && moment.mode == want.mode && moment.loopPoint == want.loopPoint)
        {
            EXPECT_GE(moment.sample, lastSample);
            lastSample = moment.sample;
            ++found;
        }
    }
    EXPECT_EQ(found, std::size(steps))
        << "missing display: " << steps[std::min(found, std::size(steps) - 1)].text;
    EXPECT_GE(r.display[1].sample, r.lockSample) << "the keypad changed before the lock";
}
