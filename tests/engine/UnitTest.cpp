/*
 * Checks the delay unit sample by sample, comparing its output with the cells of its own memory.
 * The tests follow one order: `prepare` clears the unit for a host rate, `begin` hands over a
 * `UnitParams` block, and `step` (or `runUnit` for whole buffers) moves audio through. Editing a
 * `UnitParams` changes nothing until the next `begin`, so each mid-test change is followed by one.
 * Expected delays are worked out in internal samples at 40 kHz, 40 per millisecond, less the 37
 * samples of conversion latency.
 */
#include "EngineTestUtil.h"

#include "engine/MemoryRead.h"
#include "engine/PitchSearch.h"
#include "engine/Unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vrxt590;
using namespace enginetest;

namespace
{

// At a host rate of 40 kHz with the crystal every host sample produces exactly one internal
// sample, so the record path can be checked sample by sample against the memory itself.
constexpr double kClockRate = 40000.0;

// Holds one unit, its parameters and a noise input whose read position `n` runs on across calls.
// Nothing here rewinds `n` or checks it, so a test may take at most 200000 steps in all.
struct RecordFixture
{
    std::unique_ptr<Unit> unit = preparedUnit(kClockRate);
    UnitParams p;
    std::vector<float> input = noise(200000, 7);
    size_t n = 0;

    // Steps one host sample; returns the write index of the internal sample just produced.
    int stepOne()
    {
        // The index has to be read before `step`, which advances it. Afterwards `w` names the cell
        // just written, and `w - d` the one written `d` samples earlier.
        const int w = unit->getWriteIndex(0);
        float o1 = 0.0f, o2 = 0.0f;
        unit->step(input[n], input[n], o1, o2, -1.0);
        ++n;
        return w;
    }
    void run(int samples)
    {
        // `run` continues from the present state and does not reset the unit. A second call
        // therefore applies changed parameters to a memory that is already filled, as a new block
        // would.
        unit->begin(p, false);
        for (int i = 0; i < samples; ++i)
            stepOne();
    }
    // Wrapping lets callers pass `w - d` even when the difference falls below zero.
    float cell(int position) const { return unit->getMemory(0)[wrapPosition(position)]; }
};

} // namespace

TEST(Unit, DelayInSamplesSubtractsTheLatency)
{
    struct Case
    {
        double ms;
        int samples;
    };
    // 0.5 ms is 20 samples, less than the latency, so the result stops at 0 instead of going
    // negative. The upper limit applies after the subtraction: 30000 ms gives 1200000 - 37, which
    // is cut to 1040000, not to 1040000 - 37.
    const Case cases[] = {{0.0, 0},
                          {0.5, 0},
                          {250.0, 10000 - 37},
                          {26000.0, 1040000 - 37},
                          {30000.0, 1040000},
                          {-5.0, 0},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    auto unit = preparedUnit(48000.0);
    // The expected values above have 37 written into them, so the test stops here if the latency
    // at this rate differs.
    ASSERT_EQ(unit->getLatency(), 37);
    for (const auto& c : cases)
    {
        UnitParams p;
        p.delay[0] = c.ms;
        unit->prepare(48000.0); // snap: the first block takes the delay at once
        unit->begin(p, false);
        EXPECT_EQ(unit->getDelaySamples(0), c.samples) << c.ms;
    }
}

// The latency compensation makes the heard delay the one asked for, at any host rate.
TEST(Unit, ImpulseArrivesAfterTheDelayAtEveryRate)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        auto unit = preparedUnit(rate);
        UnitParams p;
        p.delay[0] = 250.0;
        p.delay[1] = 0.0;
        const size_t at = 100;
        // At 48 kHz this is 100 + 12000 = 12100. The input runs 400 samples further, so that the
        // whole band-limited peak lies inside the buffer.
        const size_t expected = at + static_cast<size_t>(0.25 * rate);
        std::vector<float> in(expected + 400, 0.0f), out1, out2;
        in[at] = 0.5f;
        runUnit(*unit, p, in, in, out1, out2);
        const double arrival = static_cast<double>(argMaxAbs(out1));
        EXPECT_NEAR(arrival, static_cast<double>(expected), 1.0) << rate;
        EXPECT_GT(maxAbs(out1), 0.15f) << rate; // band-limited to 19 kHz
        // Delay 0: only the conversion latency remains, under 1 ms.
        const double zeroDelayMs = (static_cast<double>(argMaxAbs(out2)) - at) * 1000.0 / rate;
        // At 48 kHz the latency of 37 internal samples lasts 37 / 40000 s, or 0.925 ms. The lower
        // bound shows that the second channel really went through the converters.
        EXPECT_GT(zeroDelayMs, 0.7) << rate;
        EXPECT_LT(zeroDelayMs, 1.0) << rate;
    }
}

TEST(Unit, CrystalClockAt48kGivesFiveInternalSamplesPerSix)
{
    auto unit = preparedUnit(48000.0);
    std::vector<float> in(6000, 0.0f), o1, o2;
    runUnit(*unit, UnitParams{}, in, in, o1, o2);
    // 6000 host samples times 40000 / 48000 make 5000 internal ones. A conversion that gained or
    // lost a single sample over the run would fail.
    EXPECT_EQ(unit->getWriteIndex(0), 5000);
    EXPECT_DOUBLE_EQ(unit->getClockRatio(), 40000.0 / 48000.0);
}

TEST(Unit, SteadyDelayReadsTheCellWrittenDelaySamplesAgo)
{
    RecordFixture f;
    f.p.delay[0] = 10.0; // 400 - 37 samples
    // The run must be longer than the 363-sample delay, so that the cells compared below hold
    // recorded input and not the cleared memory.
    f.run(1000);
    const int d = f.unit->getDelaySamples(0);
    ASSERT_EQ(d, 363);
    for (int i = 0; i < 200; ++i)
    {
        const int w = f.stepOne();
        ASSERT_EQ(f.unit->getLastInternal(0), f.cell(w - d));
    }
    // Delay 0 returns the sample just written.
    f.p.delay[0] = 0.0;
    // A jump from 363 to 0 samples starts a 64-sample crossfade. These 100 steps let it finish, so
    // that the next output comes from one cell alone.
    f.run(100);
    const int w = f.stepOne();
    EXPECT_EQ(f.unit->getLastInternal(0), f.cell(w));
}

TEST(Unit, DelayChangeRules)
{
    RecordFixture f;
    f.p.delay[0] = 10.0;
    f.run(2000);
    const int d0 = f.unit->getDelaySamples(0);

    // One sample: takes effect at once, no crossfade.
    f.p.delay[0] = 10.025;
    f.unit->begin(f.p, false);
    int w = f.stepOne();
    EXPECT_EQ(f.unit->getLastInternal(0), f.cell(w - (d0 + 1)));

    // Larger: a 64-sample crossfade from the old read position.
    const int d1 = d0 + 1;
    f.p.delay[0] = 20.0;
    f.unit->begin(f.p, false);
    const int d2 = 800 - 37;
    // Stopping after 30 of the 64 steps leaves the crossfade unfinished for the next change to
    // interrupt. At `k` = 0 the weight is 0, so the first sample still comes wholly from the old
    // position.
    for (int k = 0; k < 30; ++k)
    {
        w = f.stepOne();
        const float g = k / 64.0f;
        ASSERT_FLOAT_EQ(f.unit->getLastInternal(0), f.cell(w - d2) * g + (1.0f - g) * f.cell(w - d1)) << k;
    }

    // A further move during the crossfade restarts it from the delay being faded to.
    f.p.delay[0] = 5.0;
    f.unit->begin(f.p, false);
    const int d3 = 200 - 37;
    // The restarted fade begins with `d2` at full weight, although the earlier one had brought it
    // only to 29/64. The position `d1` drops out at once.
    for (int k = 0; k < 64; ++k)
    {
        w = f.stepOne();
        const float g = k / 64.0f;
        ASSERT_FLOAT_EQ(f.unit->getLastInternal(0), f.cell(w - d3) * g + (1.0f - g) * f.cell(w - d2)) << k;
    }
    // After 64 steps the old position no longer contributes, so the comparison can be exact.
    w = f.stepOne();
    EXPECT_EQ(f.unit->getLastInternal(0), f.cell(w - d3));
}

TEST(Unit, PitchHeadStartsWithTheDriftAndHonoursTheLimits)
{
    struct Case
    {
        double ratio;
        double driftAfterOne;
    };
    // The drift moves by 1 - ratio for each internal sample: from 920, a ratio of 1.5 gives 919.5
    // and 0.75 gives 920.25. Ratios are held between 0.5 and 2, so 3.0 moves the drift like 2.0,
    // and 0.1 like 0.5.
    const Case cases[] = {{1.5, 919.5}, {0.75, 920.25}, {3.0, 919.0},
                          {0.1, 920.5}, {2.0, 919.0},   {0.5, 920.5}};
    for (const auto& c : cases)
    {
        RecordFixture f;
        f.p.delay[0] = 10.0;
        f.run(3000);
        EXPECT_EQ(f.unit->getDrift(0), 920.0);
        f.p.pitch[0] = c.ratio;
        f.unit->begin(f.p, false);
        const int w = f.stepOne();
        EXPECT_DOUBLE_EQ(f.unit->getDrift(0), c.driftAfterOne) << c.ratio;
        // The pitch head reads behind the delay by the drift, and the drift is updated before the
        // read. For a ratio of 1.5, `w` is 3000 and the position 3000 - 363 - 919.5 = 1717.5,
        // halfway between two cells.
        const double position = static_cast<double>(w) - f.unit->getDelaySamples(0) - c.driftAfterOne;
        EXPECT_EQ(f.unit->getLastInternal(0), readInterpolated(f.unit->getMemory(0), position)) << c.ratio;
    }
}

// With a tone of period 700 samples the best-matching splice lag is exactly one period.
TEST(Unit, SpliceJumpsByTheBestMatchingLag)
{
    for (double ratio : {1.5, 0.75})
    {
        RecordFixture f;
        for (size_t i = 0; i < f.input.size(); ++i)
            f.input[i] = 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * i / 700.0));
        f.p.delay[0] = 100.0;
        f.run(6000);
        f.p.pitch[0] = ratio;
        f.unit->begin(f.p, false);
        double before = f.unit->getDrift(0);
        int steps = 0;
        // The drift starts 600 samples from either limit. At 1.5 it moves by 0.5 a step and passes
        // 320 after about 1200 steps; at 0.75 it needs about 2400 to pass 1520. The step limit
        // ends the loop if no splice comes.
        while (!f.unit->isSplicing(0) && steps < 10000)
        {
            before = f.unit->getDrift(0);
            f.stepOne();
            ++steps;
        }
        ASSERT_TRUE(f.unit->isSplicing(0)) << ratio;
        const double d = 1.0 - ratio;
        // The step that starts a splice first moves the drift by `d` as usual and then adds the
        // lag. Taking `before + d` away leaves the lag alone: at 1.5 the drift goes from 319.5 to
        // 1019.5.
        const double jump = f.unit->getDrift(0) - (before + d);
        if (ratio > 1.0)
        {
            EXPECT_LT(before + d, 320.0);
            EXPECT_DOUBLE_EQ(jump, 700.0);
        }
        else
        {
            EXPECT_GT(before + d, 1520.0);
            EXPECT_DOUBLE_EQ(jump, -700.0);
        }
        // The splice crossfade lasts 256 internal samples, the first being the one just made.
        for (int k = 0; k < 254; ++k)
            f.stepOne();
        // The step that ended the search loop counts as the first of the 256, so 254 more make 255
        // and the splice is still running. The next step completes it.
        EXPECT_TRUE(f.unit->isSplicing(0));
        f.stepOne();
        EXPECT_FALSE(f.unit->isSplicing(0));
    }
}

TEST(Unit, SpliceSearchFindsTheSameLagOnBothKernelPaths)
{
    // Near-ties between lags make the choice sensitive to the last bit of every score.
    std::vector<float> memory = noise(kMemoryLength, 9);
    for (size_t i = 0; i < memory.size(); ++i)
        memory[i] += 0.5f * static_cast<float>(std::sin(i * 0.00897));
    for (int k = 0; k < 400; ++k)
    {
        // Every tenth `k` adds 1044000, giving 1073113.7 for `k` = 10 against 31725.07 for `k` =
        // 11, so the searches are spread widely over positions. Every third `k` searches in the
        // other direction.
        const double position = 3000.0 + k * 2611.37 + (k % 2 == 0 ? 1044000.0 * (k % 5 == 0) : 0.0);
        const bool backwards = k % 3 != 0;
        ASSERT_EQ(findSpliceLag(memory.data(), position, backwards, false),
                  findSpliceLag(memory.data(), position, backwards, true))
            << position;
    }
}

TEST(Unit, DriftStaysInItsWindowAndHoldsWhenPitchReturnsToUnity)
{
    for (double ratio : {2.0, 0.5, 1.26})
    {
        RecordFixture f;
        f.p.delay[0] = 50.0;
        // The delay is 2000 - 37 = 1963 samples and the drift starts at 920, so the pitch head
        // begins 2883 samples back. A run of 3000 has already recorded that far.
        f.run(3000);
        f.p.pitch[0] = ratio;
        f.unit->begin(f.p, false);
        int splices = 0;
        bool was = false;
        for (int i = 0; i < 40000; ++i)
        {
            f.stepOne();
            const double drift = f.unit->getDrift(0);
            // A splice starts when the drift passes 320 or 1520. The bounds allow a further 256
            // samples, the length of a splice at the fastest drift of one sample per step, plus
            // one.
            ASSERT_GT(drift, 320.0 - 256.0 - 1.0) << ratio;
            ASSERT_LT(drift, 1520.0 + 256.0 + 1.0) << ratio;
            // Counts only the step on which a splice begins; `was` keeps its other 255 samples
            // from being counted again.
            splices += (f.unit->isSplicing(0) && !was) ? 1 : 0;
            was = f.unit->isSplicing(0);
        }
        EXPECT_GT(splices, 5) << ratio;

        // Back at 1: once the splice is over the head reads at the delay and the drift stays put.
        f.p.pitch[0] = 1.0;
        // 300 steps outlast a 256-sample splice that may still be running when the pitch goes back
        // to 1.
        f.run(300);
        const double held = f.unit->getDrift(0);
        const int w = f.stepOne();
        EXPECT_EQ(f.unit->getDrift(0), held);
        EXPECT_EQ(f.unit->getLastInternal(0), f.cell(w - f.unit->getDelaySamples(0)));
    }
}

TEST(Unit, FeedbackAndLevelLaws)
{
    struct Case
    {
        float knob;
        float feedback;
        float inputGain;
        float outputGain;
    };
    // Up to 5 both levels follow (knob / 5) squared, so 2.5 gives 0.25. Above that the input rises
    // 4 dB per unit and the output 2 dB: a knob of 8 gives 12 dB, or 3.98107, and 6 dB, or
    // 1.99526. Values outside 0 to 10 act like the nearest end.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},
        {0.001f, 0.0f, 0.0f, 0.0f},
        {2.5f, 0.17813f, 0.25f, 0.25f},
        {5.0f, 0.43861f, 1.0f, 1.0f},
        {8.0f, 0.80811f, 3.98107f, 1.99526f},
        {10.0f, 1.08f, 10.0f, 3.16228f},
        {12.0f, 1.08f, 10.0f, 3.16228f},
        {-1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        auto unit = preparedUnit(48000.0);
        UnitParams p;
        p.regen[1] = c.knob;
        p.in[1] = c.knob;
        p.output = c.knob;
        unit->begin(p, false);
        EXPECT_NEAR(unit->getFeedbackGain(1), c.feedback, 1e-4f) << c.knob;
        EXPECT_NEAR(unit->getInputGain(1), c.inputGain, 1e-4f) << c.knob;
        EXPECT_NEAR(unit->getOutputGain(), c.outputGain, 1e-4f) << c.knob;
    }
    // Ping routing takes the first channel's own feedback away.
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.regen[0] = 8.0f;
    p.regen[1] = 8.0f;
    unit->begin(p, true);
    EXPECT_EQ(unit->getFeedbackGain(0), 0.0f);
    EXPECT_NEAR(unit->getFeedbackGain(1), 0.80811f, 1e-4f);
}

TEST(Unit, EchoesDecayByTheFeedbackPerPass)
{
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.delay[0] = 20.0;
    p.regen[0] = 5.0f;
    const size_t period = 960; // 20 ms
    // A smooth pulse: its area passes the converters at their unity DC gain.
    std::vector<float> in(period * 6, 0.0f), o1, o2;
    for (int i = 0; i < 200; ++i)
        in[10 + i] = 0.3f * static_cast<float>(std::sin(3.14159265358979 * i / 200.0));
    runUnit(*unit, p, in, in, o1, o2);
    // Sums a 500-sample window around one echo, shorter than the 960-sample period, so that
    // neighbouring echoes stay out. `pass` must be at least 1, because the unsigned start 0 - 100
    // would wrap round.
    auto area = [&](size_t pass)
    {
        double sum = 0.0;
        for (size_t i = pass * period - 100; i < pass * period + 400; ++i)
            sum += o1[i];
        return sum;
    };
    for (size_t pass = 2; pass <= 4; ++pass)
        EXPECT_NEAR(area(pass) / area(pass - 1), 0.43861, 0.002) << pass;
}

TEST(Unit, RunawayFeedbackIsHeldByTheQuantiser)
{
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.delay[0] = 5.0;
    // Knob 10 gives a feedback of 1.08, above unity. With a 5 ms delay, one second holds about 200
    // passes, enough for the small impulse to grow to the clip level.
    p.regen[0] = 10.0f;
    std::vector<float> in(48000, 0.0f), o1, o2;
    in[10] = 0.3f;
    runUnit(*unit, p, in, in, o1, o2);
    const float* memory = unit->getMemory(0);
    float top = 0.0f;
    for (int i = 0; i < unit->getWriteIndex(0); ++i)
    {
        ASSERT_GE(memory[i], -1.0f);
        // The upper limit is 1 - 1/2048, while the lower one is a full -1. Because `top` takes
        // magnitudes it may end at either value, hence the `>=` after the loop.
        ASSERT_LE(memory[i], 0.99951171875f);
        top = std::max(top, std::fabs(memory[i]));
    }
    EXPECT_GE(top, 0.99951171875f); // it did run away, up to the clip level
    EXPECT_LT(maxAbs(o1, 24000), 1.3f);
}

TEST(Unit, VcoRatesAndDepth)
{
    struct Case
    {
        float speed;
        double hz;
    };
    // The rate is 0.05 * 20^(speed / 5) Hz: speed 3 gives 0.05 * 6.034 = 0.3017, and 10 gives 0.05
    // * 400 = 20. Speeds outside 0 to 10 are held at the ends.
    const Case cases[] = {{0.0f, 0.05},  {3.0f, 0.30171}, {5.0f, 1.0},
                          {10.0f, 20.0}, {-3.0f, 0.05},   {11.0f, 20.0}};
    for (const auto& c : cases)
    {
        auto unit = preparedUnit(48000.0);
        UnitParams p;
        p.speed = c.speed;
        unit->begin(p, false);
        float o1, o2;
        unit->step(0.0f, 0.0f, o1, o2, -1.0);
        // The phase is counted in cycles and starts at 0, so after one step it equals the rate
        // divided by 48000.
        EXPECT_NEAR(unit->getCurrentVcoPhase() * 48000.0, c.hz, c.hz * 1e-4) << c.speed;
    }

    // Depth 10 swings the clock between 36 and 44 kHz over one cycle; the crystal holds 40 kHz.
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.speed = 10.0f; // 20 Hz
    p.vco = true;
    p.depth = 10.0f;
    unit->begin(p, false);
    double lo = 1e9, hi = 0.0;
    float o1, o2;
    // 2400 host samples are 50 ms, one whole cycle at 20 Hz, so both extremes of the swing are
    // met.
    for (int i = 0; i < 2400; ++i)
    {
        unit->step(0.0f, 0.0f, o1, o2, -1.0);
        lo = std::min(lo, unit->getClockRatio() * 48000.0);
        hi = std::max(hi, unit->getClockRatio() * 48000.0);
    }
    EXPECT_NEAR(lo, 36000.0, 1.0);
    EXPECT_NEAR(hi, 44000.0, 1.0);

    // Switching to the crystal glides back to 40 kHz without a jump.
    p.vco = false;
    unit->begin(p, false);
    double previous = unit->getClockRatio();
    for (int i = 0; i < 9600; ++i)
    {
        unit->step(0.0f, 0.0f, o1, o2, -1.0);
        ASSERT_LT(std::fabs(unit->getClockRatio() - previous) * 48000.0, 30.0) << i;
        previous = unit->getClockRatio();
    }
    EXPECT_NEAR(unit->getClockRatio() * 48000.0, 40000.0, 1.0);

    // An imposed phase overrides the unit's own VCO.
    unit->step(0.0f, 0.0f, o1, o2, 0.25);
    EXPECT_EQ(unit->getCurrentVcoPhase(), 0.25);
}

TEST(Unit, PhaseInvertFlipsOnlyTheFirstOutputAndNotItsFeedback)
{
    const auto in = noise(20000, 11);
    std::vector<float> normal1, normal2, inverted1, inverted2;
    UnitParams p;
    p.delay[0] = 15.0;
    p.delay[1] = 15.0;
    p.regen[0] = 7.0f;
    p.regen[1] = 7.0f;
    auto unit = preparedUnit(44100.0);
    runUnit(*unit, p, in, in, normal1, normal2);
    p.phase = true;
    // The second run must start from a cleared memory, as the first did. Otherwise echoes left
    // over from the first run would break the exact comparison.
    unit->prepare(44100.0);
    runUnit(*unit, p, in, in, inverted1, inverted2);
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_EQ(inverted1[i], -normal1[i]) << i;
        ASSERT_EQ(inverted2[i], normal2[i]) << i;
    }
}

TEST(Unit, NanInputNeverReachesMemoryOrOutput)
{
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.delay[0] = 10.0;
    p.delay[1] = 3.0;
    // High feedback makes the test strict: one NaN stored in memory would come round again on each
    // pass and spread through the output.
    p.regen[0] = 9.0f;
    p.regen[1] = 9.0f;
    auto in = noise(24000, 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t i = 1000; i < 1100; ++i)
        in[i] = nan;
    in[5000] = inf;
    in[6000] = -inf;
    std::vector<float> o1, o2;
    runUnit(*unit, p, in, in, o1, o2);
    for (size_t i = 0; i < o1.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(o1[i])) << i;
        ASSERT_TRUE(std::isfinite(o2[i])) << i;
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < unit->getWriteIndex(ch); ++i)
            ASSERT_TRUE(std::isfinite(unit->getMemory(ch)[i])) << i;
    // The echoes go on after the bad samples.
    EXPECT_GT(maxAbs(o1, 20000), 0.05f);
}

TEST(Unit, PrepareClearsAndRestarts)
{
    auto unit = preparedUnit(48000.0);
    UnitParams p;
    p.delay[0] = 5.0;
    p.pitch[0] = 1.5;
    auto in = noise(20000, 5);
    std::vector<float> o1, o2;
    runUnit(*unit, p, in, in, o1, o2);
    unit->prepare(96000.0);
    EXPECT_EQ(unit->getWriteIndex(0), 0);
    EXPECT_EQ(unit->getDrift(0), 920.0);
    EXPECT_EQ(unit->getRateTables().getInputTaps(), 64);
    // The first run stored about 16700 cells (20000 * 5 / 6), so this range covers all it wrote.
    for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(unit->getMemory(0)[i], 0.0f);
    std::vector<float> silence(2000, 0.0f);
    runUnit(*unit, UnitParams{}, silence, silence, o1, o2);
    EXPECT_EQ(maxAbs(o1), 0.0f);
}
