/*
 * Drives whole engines through process() and checks signal timing, gains, glides, read-outs and
 * exact repeatability from the outside. Tests that compare sound build their input with pulse() or
 * noise(), run it through runEngine() and compare the returned buffers, while tests of gains and
 * glides read the engine's getters after a block. Each case starts from a newly prepared engine,
 * because memories, smoothers and phases carry over from block to block. The first block after
 * prepare() starts at its targets, so a glide can only be seen from the second block on. Blocks
 * are processed in place, so a buffer holds the output afterwards.
 */
#include "EngineTestUtil.h"

#include "engine/QuadEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace vrxt590;
using namespace enginetest;

namespace
{

// At this rate a millisecond is exactly 48 samples, so the whole-millisecond delays below land on
// whole samples: 10 ms is 480.
constexpr double kRate = 48000.0;
constexpr size_t kPulseAt = 100;
constexpr size_t kPulseWidth = 48; // 1 ms
// The raised cosine peaks halfway through its width, at 100 + 24 = 124, and echo times are counted
// from that peak.
constexpr size_t kPulseCentre = kPulseAt + kPulseWidth / 2;

// Channel delays chosen so that every path through the engine arrives at its own time.
QuadParams distinctDelays()
{
    // Each delay is twice the one before, so no two sums of different channels agree: A then C
    // gives 50 ms, A then D 90, B then C 60 and all four 150. An echo's time therefore tells which
    // channels it went through.
    QuadParams p;
    p.unit[0].delay[0] = 10.0;
    p.unit[0].delay[1] = 20.0;
    p.unit[1].delay[0] = 40.0;
    p.unit[1].delay[1] = 80.0;
    return p;
}

size_t msToSamples(double ms)
{
    // Rounds to the nearest sample, so a product a hair under a whole number does not lose one:
    // 1.5 ms gives 72.
    return static_cast<size_t>(std::lround(ms * kRate / 1000.0));
}

// Echoes must appear at the expected times (+-1.5 ms) and nowhere else.
void expectEchoes(const std::vector<float>& out, const std::vector<double>& ms, const std::string& what)
{
    // Marks the samples where an echo may be. With an empty list nothing gets marked, and the
    // whole output has to stay below the stray limit.
    std::vector<bool> expected(out.size(), false);
    const size_t halfWindow = msToSamples(1.5);
    for (double t : ms)
    {
        const size_t centre = kPulseCentre + msToSamples(t);
        // These are unsigned, so the centre must not be smaller than the half window. The earliest
        // echo used here, at 10 ms, is centred on 124 + 480 = 604, well above 72.
        const size_t from = centre - halfWindow;
        const size_t to = centre + halfWindow;
        EXPECT_GT(maxAbs(out, from, to), 0.1f) << what << " echo at " << t << " ms";
        // Windows may overlap or run past the end of the output; the bounds test is needed because
        // indexing the vector does not check.
        for (size_t i = from; i < to && i < out.size(); ++i)
            expected[i] = true;
    }
    float stray = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
        if (!expected[i])
            stray = std::max(stray, std::fabs(out[i]));
    EXPECT_LT(stray, 0.01f) << what << ": signal outside the expected echoes";
}

} // namespace

// Sends one pulse into one side and compares the arrival times on both outputs with the sums of
// the delays on each path. In ping, for instance, the signal visits A, B, C and D in turn: A and C
// are heard on the left at 10 and 10 + 20 + 40 = 70 ms, B and D on the right at 30 and 150 ms.
TEST(QuadEngine, SignalFlowOfEveryRouting)
{
    struct Case
    {
        const char* name;
        int routing;
        bool dual;
        bool inMix1;
        bool outMix1;
        bool pulseLeft;
        // Expected echo times in milliseconds for each output; an empty list demands silence.
        std::vector<double> leftMs;
        std::vector<double> rightMs;
    };
    // Cross sends A on to D (10 + 80 = 90 ms, right) and B on to C (20 + 40 = 60 ms, left), while
    // series keeps to one side. Routing numbers outside the range must behave like the nearest
    // valid one.
    const Case cases[] = {
        {"par L", kRoutingPar, false, false, false, true, {10, 40}, {}},
        {"par R", kRoutingPar, false, false, false, false, {}, {20, 80}},
        {"series L", kRoutingSeries, false, false, false, true, {10, 50}, {}},
        {"series R", kRoutingSeries, false, false, false, false, {}, {20, 100}},
        {"cross L", kRoutingCross, false, false, false, true, {10}, {90}},
        {"cross R", kRoutingCross, false, false, false, false, {60}, {20}},
        {"ping L", kRoutingPing, false, false, false, true, {10, 70}, {30, 150}},
        {"ping R", kRoutingPing, false, false, false, false, {10, 70}, {30, 150}},
        {"routing above 3 acts as ping", 7, false, false, false, true, {10, 70}, {30, 150}},
        {"routing below 0 acts as par", -2, false, false, false, true, {10, 40}, {}},
        {"dual forces par, second unit silent", kRoutingSeries, true, false, false, true, {10}, {}},
        {"dual R", kRoutingPing, true, false, false, false, {}, {20}},
        {"in-mix feeds B from the left", kRoutingPar, false, true, false, true, {10, 40}, {20}},
        {"in-mix R reaches only D", kRoutingPar, false, true, false, false, {}, {80}},
        {"out-mix averages A and B", kRoutingPar, false, false, true, true, {10, 40}, {10}},
    };
    for (const auto& c : cases)
    {
        // A new engine for each case, or echoes still in memory from the previous one would count
        // as stray signal.
        auto engine = preparedEngine(kRate);
        QuadParams p = distinctDelays();
        p.routing = c.routing;
        p.dual = c.dual;
        p.unit[0].inMix = c.inMix1;
        p.unit[0].outMix = c.outMix1;
        // 200 ms is 9,600 samples, and the latest echo, at 150 ms, has its window end at 124 +
        // 7,200 + 72 = 7,396, so none is cut off.
        const size_t n = msToSamples(200);
        Stereo in{pulse(n, kPulseAt, kPulseWidth, 0.5f), std::vector<float>(n, 0.0f)};
        if (!c.pulseLeft)
            std::swap(in.left, in.right);
        const Stereo out = runEngine(*engine, p, in);
        expectEchoes(out.left, c.leftMs, std::string(c.name) + " left");
        expectEchoes(out.right, c.rightMs, std::string(c.name) + " right");
    }
}

// A's feedback setting gives the loop gain, and each of B, C and D scales it by one minus its own
// feedback. With A at 8 and B at 5 that is 0.74345 x (1 - 0.43861), about 0.417. Negative settings
// count as zero, and outside ping, or in dual, the global gain is zero.
TEST(QuadEngine, PingFeedbackGainAndCompensation)
{
    // The factor left when a channel's feedback is at its limit of 0.95; settings of 9.5 and 10
    // both get there. A's own loop gain is not held to that limit and reaches 0.9936.
    const float k05 = 1.0f - 0.95f; // 0.050000012 in float
    struct Case
    {
        int routing;
        bool dual;
        float regen[4];
        float gain;
    };
    const Case cases[] = {
        {kRoutingPing, false, {8, 0, 0, 0}, 0.74345f},
        {kRoutingPing, false, {0, 5, 5, 5}, 0.0f},
        {kRoutingPing, false, {10, 0, 0, 0}, 0.9936f},
        {kRoutingPing, false, {10, 10, 10, 10}, 0.9936f * k05 * k05 * k05},
        {kRoutingPing, false, {8, 5, 0, 0}, 0.74345f * (1.0f - 0.43861f)},
        {kRoutingPing, false, {8, -1, -3, 0}, 0.74345f},
        {kRoutingPing, false, {8, 9.5f, 0, 0}, 0.74345f * k05},
        {kRoutingPar, false, {8, 0, 0, 0}, 0.0f},
        {kRoutingPing, true, {8, 0, 0, 0}, 0.0f},
    };
    for (const auto& c : cases)
    {
        auto engine = preparedEngine(kRate);
        QuadParams p;
        p.routing = c.routing;
        p.dual = c.dual;
        p.unit[0].regen[0] = c.regen[0];
        p.unit[0].regen[1] = c.regen[1];
        p.unit[1].regen[0] = c.regen[2];
        p.unit[1].regen[1] = c.regen[3];
        // An empty block is enough: being the first after prepare(), it puts the gain on its
        // target without a glide.
        engine->process(nullptr, nullptr, 0, p);
        EXPECT_NEAR(engine->getPingFeedback(), c.gain, 1e-4f * std::max(1.0f, c.gain) + 1e-9f)
            << c.routing << " " << c.regen[0] << " " << c.regen[1];
        // In ping the first channel's own feedback is replaced by the global path.
        const bool ping = c.routing == kRoutingPing && !c.dual;
        // Comparing two truth values tests both directions: the gain must be zero in ping, and
        // must not be zero in par or dual with A at 8.
        EXPECT_EQ(engine->getUnit(0).getFeedbackGain(0) == 0.0f, ping || c.regen[0] <= 0.0f);
    }
}

// After the input stops, channel A's input is the fed-back signal alone: the limiter keeps it
// near 0.35 however hard the loop was driven, while a loop gain near 1 keeps it going.
TEST(QuadEngine, LimiterHoldsTheGlobalLoop)
{
    auto engine = preparedEngine(kRate);
    QuadParams p;
    p.routing = kRoutingPing;
    for (auto& u : p.unit)
        u.delay[0] = u.delay[1] = 3.0;
    // One trip round the loop takes 4 x 3 = 12 ms, so the 3 s of silence hold about 250 trips. At
    // 0.9936 a trip, roughly a fifth of the level would be left, far above the lower bound checked
    // at the end.
    p.unit[0].regen[0] = 10.0f; // loop gain 0.9936
    const int block = 256;
    std::vector<float> l(block), r(block);
    float loudest = 0.0f;
    float quietest = 1.0f;
    float drivenEnvelope = 0.0f;
    // Counts on across blocks, so the sine has no jump in phase at block borders.
    size_t t = 0;
    for (int b = 0; b < 600; ++b)
    {
        // 40 blocks of 256 samples are about 213 ms of drive, many trips round the loop.
        const bool driven = b < 40;
        for (int i = 0; i < block; ++i, ++t)
            l[i] = r[i] =
                driven ? 0.9f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 200.0 * t / kRate))
                       : 0.0f;
        // The output overwrites both buffers, which is why they are filled again before every
        // block, with zeros once the drive has ended.
        engine->process(l.data(), r.data(), block, p);
        if (driven)
            drivenEnvelope = std::max(drivenEnvelope, engine->getLimiterEnvelope());
        // Waits ten blocks, about 53 ms, after the drive. The peak read-out keeps 0.7 of its value
        // per block, so a peak of 0.9 left from the drive has sunk below 0.03 and cannot be taken
        // for the loop's level.
        if (b >= 50)
        {
            loudest = std::max(loudest, engine->getPeak(0));
            quietest = std::min(quietest, engine->getPeak(0));
        }
    }
    EXPECT_GT(drivenEnvelope, 0.5f); // the loop was driven well past the ceiling
    EXPECT_LT(loudest, 0.4f);
    EXPECT_GT(quietest, 0.005f); // still recirculating 3 s later
}

// Runs each glide for exactly one time constant, after which a one-pole smoother has e^-1, about
// 0.368, of the distance left. Power switched off must thus read about 0.368 after 480 samples,
// and the ping feedback 0.74345 x 0.632, about 0.47.
TEST(QuadEngine, CrossfadeTimeConstants)
{
    struct Case
    {
        const char* name;
        // Changes the settings for the second block; the getter beside it reads the value that
        // glides as a result.
        std::function<void(QuadParams&)> change;
        std::function<float(const QuadEngine&)> value;
        float from;
        float to;
        double seconds;
    };
    const Case cases[] = {
        {"power off", [](QuadParams& p) { p.power = false; },
         [](const QuadEngine& e) { return e.getPowerMix(); }, 1.0f, 0.0f, 0.01},
        {"dual on", [](QuadParams& p) { p.dual = true; }, [](const QuadEngine& e) { return e.getQuadMix(); },
         1.0f, 0.0f, 0.015},
        {"series: par weight", [](QuadParams& p) { p.routing = kRoutingSeries; },
         [](const QuadEngine& e) { return e.getRoutingWeight(kRoutingPar); }, 1.0f, 0.0f, 0.03},
        {"cross weight", [](QuadParams& p) { p.routing = kRoutingCross; },
         [](const QuadEngine& e) { return e.getRoutingWeight(kRoutingCross); }, 0.0f, 1.0f, 0.03},
        {"ping feedback",
         [](QuadParams& p)
         {
             // Both changes are needed: the global feedback stays at zero outside ping, and in
             // ping it takes its gain from A's setting.
             p.routing = kRoutingPing;
             p.unit[0].regen[0] = 8.0f;
         },
         [](const QuadEngine& e) { return e.getPingFeedback(); }, 0.0f, 0.74345f, 0.02},
    };
    for (const auto& c : cases)
    {
        auto engine = preparedEngine(kRate);
        QuadParams p;
        std::vector<float> l(4096, 0.0f), r(4096, 0.0f);
        // Uses up the snap of the first block with the default settings, so the change below has
        // to glide from a known value.
        engine->process(l.data(), r.data(), 64, p);
        ASSERT_NEAR(c.value(*engine), c.from, 1e-6f) << c.name;
        c.change(p);
        // The longest, 0.03 s, is 1,440 samples and fits the 4,096 allocated.
        const int tau = static_cast<int>(std::lround(c.seconds * kRate));
        engine->process(l.data(), r.data(), tau, p);
        const float expected = c.to + (c.from - c.to) * std::exp(-1.0f);
        EXPECT_NEAR(c.value(*engine), expected, 2e-3f * std::max(std::fabs(c.from - c.to), 1.0f)) << c.name;
    }
}

// The first block after prepare() must take its settings at once, without gliding from the
// defaults. Power off makes this visible in the sound: with the smallest remainder of a glide the
// output would not equal the input bit for bit.
TEST(QuadEngine, FirstBlockStartsAtItsTargets)
{
    auto engine = preparedEngine(kRate);
    QuadParams p;
    p.power = false;
    p.dual = true;
    p.routing = kRoutingCross;
    auto in = noise(256, 1);
    std::vector<float> l = in, r = in;
    engine->process(l.data(), r.data(), 256, p);
    EXPECT_EQ(l, in); // power off from the very first sample: the input passes unchanged
    EXPECT_EQ(r, in);
    EXPECT_EQ(engine->getQuadMix(), 0.0f);
    EXPECT_EQ(engine->getRoutingWeight(kRoutingPar), 1.0f); // dual counts as par
    EXPECT_EQ(engine->getRoutingWeight(kRoutingCross), 0.0f);

    // A new preparation snaps again.
    engine->prepare(kRate);
    // These change after prepare(), and one sample is enough to tell a snap from a glide: with a
    // 30 ms time constant the cross weight would have covered less than a thousandth of the way.
    p.power = true;
    p.dual = false;
    engine->process(l.data(), r.data(), 1, p);
    EXPECT_EQ(engine->getRoutingWeight(kRoutingCross), 1.0f);
    EXPECT_EQ(engine->getPowerMix(), 1.0f);
}

// With the power off the input passes unchanged, yet the units still write it to memory, so an
// echo can come out after the power returns.
TEST(QuadEngine, PowerOffKeepsTheUnitsRecording)
{
    auto engine = preparedEngine(kRate);
    QuadParams p = distinctDelays();
    // Longer than the 150 ms run with the power off, so A's echo falls in the second run. C gets
    // the same pulse, but its 40 ms echo is over before the power returns.
    p.unit[0].delay[0] = 300.0;
    const size_t n = msToSamples(150);
    Stereo in{pulse(n, kPulseAt, kPulseWidth, 0.5f), std::vector<float>(n, 0.0f)};
    p.power = false;
    Stereo out = runEngine(*engine, p, in);
    EXPECT_EQ(out.left, in.left);
    // With power back on, the echo recorded while it was off arrives 300 ms after the pulse.
    p.power = true;
    Stereo rest{std::vector<float>(n + 4800, 0.0f), std::vector<float>(n + 4800, 0.0f)};
    out = runEngine(*engine, p, rest);
    // The echo's place within the second run: 124 + 14,400 - 7,200 = 7,324 samples.
    const size_t echo = kPulseCentre + msToSamples(300) - n;
    EXPECT_GT(maxAbs(out.left, echo - 48, echo + 48), 0.3f);
    EXPECT_LT(maxAbs(out.left, 0, echo - 96), 0.01f);
}

// While linked, which is the default, the second unit's own speed has no effect: its phase is the
// first unit's plus 0.75, wrapped into one cycle. A phase of 0.4 gives 1.15 and so 0.15.
TEST(QuadEngine, LinkLocksTheSecondVcoThreeQuartersAhead)
{
    auto engine = preparedEngine(kRate);
    QuadParams p;
    p.unit[0].speed = 7.0f;
    p.unit[1].speed = 2.0f;
    p.unit[0].vco = p.unit[1].vco = true;
    p.unit[0].depth = p.unit[1].depth = 5.0f;
    std::vector<float> l(1000, 0.0f), r(1000, 0.0f);
    for (int block = 0; block < 20; ++block)
    {
        engine->process(l.data(), r.data(), 777, p);
        const double expected = std::fmod(0.75 + engine->getUnit(0).getCurrentVcoPhase(), 1.0);
        ASSERT_DOUBLE_EQ(engine->getUnit(1).getCurrentVcoPhase(), expected);
        // The published read-out is a float, so it is compared with the rounded phase and not with
        // the double.
        ASSERT_EQ(engine->getVcoPhase(1), static_cast<float>(expected));
    }
    // Unlinked, each unit runs at its own speed.
    p.link = false;
    const double before0 = engine->getUnit(0).getCurrentVcoPhase();
    const double before1 = engine->getUnit(1).getCurrentVcoPhase();
    engine->process(l.data(), r.data(), 1, p);
    const double step0 = engine->getUnit(0).getCurrentVcoPhase() - before0;
    const double step1 = engine->getUnit(1).getCurrentVcoPhase() - before1;
    // The step grows by 400 to the power of a tenth of the difference in speed: 7 against 2 gives
    // 400^0.5 = 20.
    EXPECT_NEAR(step0 / step1, std::pow(400.0, 0.5), 1e-3);
}

// The read-out holds the largest absolute input of each channel and keeps 0.7 of it per block when
// nothing louder comes: 0.5, 0.35, 0.245. The decay goes by blocks, not by time.
TEST(QuadEngine, PeakReadOutDecaysPerBlock)
{
    auto engine = preparedEngine(kRate);
    QuadParams p;
    std::vector<float> l(64, 0.0f), r(64, 0.0f);
    l[10] = 0.5f;
    r[20] = -0.25f;
    engine->process(l.data(), r.data(), 64, p);
    EXPECT_FLOAT_EQ(engine->getPeak(0), 0.5f);  // A: left input
    EXPECT_FLOAT_EQ(engine->getPeak(1), 0.25f); // B: right input
    EXPECT_FLOAT_EQ(engine->getPeak(2), 0.5f);  // C: left input in par
    std::fill(l.begin(), l.end(), 0.0f);
    std::fill(r.begin(), r.end(), 0.0f);
    engine->process(l.data(), r.data(), 64, p);
    EXPECT_FLOAT_EQ(engine->getPeak(0), 0.35f);
    // A block without samples counts as a block too, and lowers the read-out once more.
    engine->process(l.data(), r.data(), 0, p);
    EXPECT_FLOAT_EQ(engine->getPeak(0), 0.245f);
}

// The same input must give the same output whatever the host's block size.
TEST(QuadEngine, OutputDoesNotDependOnBlockSize)
{
    // Turns on feedback, pitch, VCO, phase and mixing together, so state carried wrongly over a
    // block border in any of them would show in the output.
    QuadParams p = distinctDelays();
    p.routing = kRoutingPing;
    p.unit[0].regen[0] = 7.0f;
    p.unit[1].regen[1] = 4.0f;
    p.unit[0].pitch[1] = 1.5;
    p.unit[1].pitch[0] = 0.75;
    p.unit[0].vco = p.unit[1].vco = true;
    p.unit[0].depth = 6.0f;
    p.unit[1].depth = 3.0f;
    p.unit[0].speed = 8.0f;
    p.unit[1].phase = true;
    p.unit[1].outMix = true;
    const size_t n = 30000;
    const Stereo in{noise(n, 31), noise(n, 32)};
    Stereo reference;
    for (int blockSize : {4096, 1, 64, 511})
    {
        auto engine = preparedEngine(kRate);
        const Stereo out = runEngine(*engine, p, in, blockSize);
        // The first size, 4,096, supplies the reference for the others. It must be audible,
        // because silent outputs would match whatever the engine did.
        if (reference.left.empty())
        {
            reference = out;
            EXPECT_GT(maxAbs(out.left), 0.1f);
            continue;
        }
        // Compared for exact equality: even a rounding difference between block sizes counts as a
        // failure.
        EXPECT_EQ(out.left, reference.left) << blockSize;
        EXPECT_EQ(out.right, reference.right) << blockSize;
    }
}

// Bad input samples must be stopped before they are recorded. With feedback on, a single NaN in
// memory would come back with every echo and spread through the routing to other channels.
TEST(QuadEngine, NanInputNeverReachesOutputOrMemory)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int routing : {kRoutingPar, kRoutingSeries, kRoutingCross, kRoutingPing})
    {
        auto engine = preparedEngine(kRate);
        QuadParams p = distinctDelays();
        p.routing = routing;
        for (auto& u : p.unit)
            u.regen[0] = u.regen[1] = 6.0f;
        const size_t n = 12000;
        Stereo in{noise(n, 41), noise(n, 42)};
        for (size_t i = 2000; i < 2300; ++i)
            in.left[i] = nan;
        in.right[3000] = std::numeric_limits<float>::infinity();
        const Stereo out = runEngine(*engine, p, in);
        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_TRUE(std::isfinite(out.left[i])) << routing << " " << i;
            ASSERT_TRUE(std::isfinite(out.right[i])) << routing << " " << i;
        }
        // Finite output is not enough, since a bad value could lie in memory and be read later.
        // All four channels are searched up to their write index.
        for (int u = 0; u < 2; ++u)
            for (int ch = 0; ch < 2; ++ch)
            {
                const Unit& unit = engine->getUnit(u);
                for (int i = 0; i < unit.getWriteIndex(ch); ++i)
                    ASSERT_TRUE(std::isfinite(unit.getMemory(ch)[i]))
                        << routing << " unit " << u << " ch " << ch;
            }
        // An engine that simply fell silent would also give finite output, so the end of the run
        // must still carry signal.
        EXPECT_GT(maxAbs(out.left, n - 2000), 0.01f) << routing; // still echoing
    }
}

// Settled chunks run in two passes (all outputs, then all inputs) only while every read stays
// behind the chunk's own writes; near that limit, and across it, the two passes must give the
// sample loop's bits. Delays are given in internal samples after the converters' latency, swept
// across the limit (about 60 samples a chunk here, more while the VCO pushes the clock up), and
// moved halfway so the delay crossfade runs too.
TEST(QuadEngine, SplitChunksGiveTheSampleLoopBits)
{
    struct Case
    {
        double rate;
        int delaySamples; // channel A; B, C and D follow one sample apart
        int moveBy;       // the delays' change halfway
        // A stopped channel's write index stands still, unlike those of the other three.
        bool lockD;       // channel D locked (stopped): no chunk may then be split
    };
    const Case cases[] = {
        {48000.0, 40, 30, false},  {48000.0, 55, 10, false}, {48000.0, 58, 1, false},
        {48000.0, 60, -3, false},  {48000.0, 62, 0, false},  {48000.0, 66, -8, false},
        {48000.0, 90, -40, false}, {48000.0, 200, 0, true},  {96000.0, 28, 6, false},
        {96000.0, 32, -2, false},  {44100.0, 64, 5, false},  {22050.0, 130, 4, false},
    };
    for (const Case& k : cases)
    {
        QuadParams p;
        p.routing = kRoutingPing;
        // The latency depends on the host rate, so it is read from a unit prepared at that rate.
        const int latency = preparedUnit(k.rate)->getLatency();
        // Adds the latency before converting to milliseconds, so the sample counts in the table
        // are distances between reading and writing in memory.
        auto delayMs = [&](int samples) { return (samples + latency) / kSamplesPerMs; };
        for (int c = 0; c < 4; ++c)
        {
            p.unit[c / 2].delay[c % 2] = delayMs(k.delaySamples + c);
            p.unit[c / 2].regen[c % 2] = 3.0f;
        }
        p.unit[0].pitch[1] = 1.5;
        p.unit[1].pitch[0] = 0.75;
        p.unit[1].lock[1] = k.lockD;
        for (auto& u : p.unit)
        {
            u.vco = true;
            u.depth = 10.0f;
            u.speed = 6.0f;
        }
        // Differs from the first settings in the delays alone, so the second half adds nothing but
        // the delay change.
        QuadParams moved = p;
        for (int c = 0; c < 4; ++c)
            moved.unit[c / 2].delay[c % 2] = delayMs(k.delaySamples + k.moveBy + c);

        const size_t n = static_cast<size_t>(k.rate * 0.6);
        const Stereo in{noise(n, 41), noise(n, 42)};
        Stereo out[2];
        // Pass 0 has splitting switched off and gives the reference; pass 1 allows it. Everything
        // else is the same, including the new engine and the cut at half.
        for (int split = 0; split < 2; ++split)
        {
            auto engine = preparedEngine(k.rate);
            engine->setChunkSplitting(split == 1);
            const size_t half = n / 2;
            Stereo first{{in.left.begin(), in.left.begin() + half},
                         {in.right.begin(), in.right.begin() + half}};
            Stereo second{{in.left.begin() + half, in.left.end()}, {in.right.begin() + half, in.right.end()}};
            first = runEngine(*engine, p, first);
            // Goes on with the same engine: the change of delay must meet running state, as a new
            // engine would snap to the new delays.
            second = runEngine(*engine, moved, second);
            out[split].left = first.left;
            out[split].left.insert(out[split].left.end(), second.left.begin(), second.left.end());
            out[split].right = first.right;
            out[split].right.insert(out[split].right.end(), second.right.begin(), second.right.end());
        }
        const std::string what =
            std::to_string(static_cast<int>(k.rate)) + " Hz, " + std::to_string(k.delaySamples) + " samples";
        // Makes sure there is sound to compare, since two silent runs would be equal as well.
        EXPECT_GT(maxAbs(out[0].left), 0.05f) << what;
        EXPECT_EQ(out[1].left, out[0].left) << what;
        EXPECT_EQ(out[1].right, out[0].right) << what;
    }
}

// A knob moved while playing and moved back: once the glide has nowhere left to go the engine is
// back on its block path. In floats a glide towards a value other than zero stops a few units in
// the last place short of it and stays there, so "at its target" alone would never hold again. A
// glide down to zero (the routing's weight that was faded in) does go on, into the smallest
// numbers, for longer.
TEST(QuadEngine, GlidesComeToRestAfterAKnobMoves)
{
    struct Knob
    {
        const char* name;
        // Called with true it moves the knob, with false it puts it back, so each glide ends at
        // the value where it began.
        std::function<void(QuadParams&, bool)> set;
        double restSeconds; // many times the glide's time constant
    };
    const Knob knobs[] = {
        {"input A", [](QuadParams& p, bool moved) { p.unit[0].in[0] = moved ? 7.3f : 5.0f; }, 1.0},
        {"input D", [](QuadParams& p, bool moved) { p.unit[1].in[1] = moved ? 2.1f : 5.0f; }, 1.0},
        {"feedback B", [](QuadParams& p, bool moved) { p.unit[0].regen[1] = moved ? 8.0f : 3.0f; }, 1.0},
        {"feedback C", [](QuadParams& p, bool moved) { p.unit[1].regen[0] = moved ? 1.0f : 6.5f; }, 1.0},
        {"output A/B", [](QuadParams& p, bool moved) { p.unit[0].output = moved ? 9.0f : 5.0f; }, 1.0},
        {"output C/D", [](QuadParams& p, bool moved) { p.unit[1].output = moved ? 3.0f : 5.0f; }, 1.0},
        {"power", [](QuadParams& p, bool moved) { p.power = !moved; }, 1.0},
        {"routing", [](QuadParams& p, bool moved) { p.routing = moved ? kRoutingCross : kRoutingSeries; },
         4.0},
    };
    constexpr int kBlock = 480;
    for (const auto& knob : knobs)
    {
        // Adds the knob's name to failures within this pass of the loop.
        SCOPED_TRACE(knob.name);
        auto engine = preparedEngine(kRate);
        QuadParams p = distinctDelays();
        knob.set(p, false);
        std::vector<float> left = noise(kBlock, 61), right = noise(kBlock, 62);
        engine->process(left.data(), right.data(), kBlock, p);
        ASSERT_TRUE(engine->smoothersSettled()) << "the first block starts at the targets";

        knob.set(p, true);
        // Four blocks are 40 ms: enough to leave the old value, too short to settle on the new
        // one.
        for (int b = 0; b < 4; ++b)
            engine->process(left.data(), right.data(), kBlock, p);
        // Without this, a knob that started no glide would pass the wait below without testing
        // anything.
        EXPECT_FALSE(engine->smoothersSettled()) << "still gliding";
        knob.set(p, false);
        // A block is 10 ms, so the limit is 100 blocks for 1 s and 400 for the routing's 4 s. It
        // also ends the loop if the smoothers never settle.
        const int restBlocks = (int) (knob.restSeconds * kRate) / kBlock;
        int blocks = 0;
        while (!engine->smoothersSettled() && blocks < restBlocks)
        {
            engine->process(left.data(), right.data(), kBlock, p);
            ++blocks;
        }
        EXPECT_TRUE(engine->smoothersSettled()) << "not at rest " << knob.restSeconds << " s after";
    }
}
