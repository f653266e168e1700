/*
 * Runs two delay-like stages as one stereo effect: process() turns the block's settings into
 * smoother targets, starts both units, runs the sample loop and then publishes their read-outs.
 * The loop works in chunks, planning both units' clocks first and then choosing a split, settled
 * or gliding path for the samples. Routing is a weighted sum of four input patterns, so changing
 * it is a crossfade. previousA, previousC and previousD carry one sample of delay around the ping
 * loop, across chunks and blocks. prepare() must come first, since it readies the units and sets
 * the limiter's coefficients.
 */
#include "engine/QuadEngine.h"
#include "engine/PortableMath.h"
#include "engine/UnitSamples.h"

#include <algorithm>
#include <cmath>

// The sample loop is built twice, for the baseline and for the wide instruction set, each copy
// with the units, converters and splice search inlined into it (`flatten`), so that every helper
// is compiled for the set its caller runs on. The engine is compiled with -ffp-contract=off, so
// neither copy fuses a multiply and an add and both give the same bits.
#if defined(__GNUC__) && defined(__x86_64__)
#define VRX_WIDE_LOOP 1
#define VRX_WIDE_TARGET "avx,avx2,fma,bmi,bmi2,popcnt,sse3,ssse3,sse4.1,sse4.2"
#else
#define VRX_WIDE_LOOP 0
#endif

namespace vrxt590
{

namespace
{

constexpr double kRoutingSeconds = 0.03;
constexpr double kPingFeedbackSeconds = 0.02;
constexpr double kPowerSeconds = 0.01;
constexpr double kQuadSeconds = 0.015;
constexpr double kLimiterAttackSeconds = 0.002;
constexpr double kLimiterReleaseSeconds = 0.25;
constexpr float kLimiterCeiling = 0.35f;
constexpr float kPingLoopScale = 0.92f;
// Keeps each factor in setUp()'s product at 0.05 or more, so the loop gain can shrink but never
// reach zero or change sign.
constexpr float kMaxCompensatedFeedback = 0.95f;
constexpr double kLinkPhaseOffset = 0.75;

void setSmoother(Smoother& s, float value, double seconds, double rate)
{
    s.value = value;
    s.target = value;
    s.coefficient = Smoother::coefficientFor(seconds, rate);
}

} // namespace

// Gives these three the same resting levels that prepare() sets: parallel routing, effect in,
// second unit heard.
QuadEngine::QuadEngine()
{
    par.value = par.target = 1.0f;
    powerMix.value = powerMix.target = 1.0f;
    quadMix.value = quadMix.target = 1.0f;
}

void QuadEngine::prepare(double rate)
{
    sampleRate = rate;
    units[0].prepare(rate);
    // The second unit is handed the first, which is therefore prepared before it.
    units[1].prepare(rate, &units[0]);
    setSmoother(par, 1.0f, kRoutingSeconds, rate);
    setSmoother(series, 0.0f, kRoutingSeconds, rate);
    setSmoother(cross, 0.0f, kRoutingSeconds, rate);
    setSmoother(ping, 0.0f, kRoutingSeconds, rate);
    setSmoother(pingFeedback, 0.0f, kPingFeedbackSeconds, rate);
    setSmoother(powerMix, 1.0f, kPowerSeconds, rate);
    setSmoother(quadMix, 1.0f, kQuadSeconds, rate);
    previousA = previousC = previousD = 0.0f;
    envelope = 0.0f;
    // Falls back to the baseline where the wide set is unsupported. It also replaces an earlier
    // setInstructionSet() choice, so a forced set has to be chosen after prepare().
    setInstructionSet(InstructionSet::kWide);
    // One-pole coefficients: at 48 kHz the attack is exp(-1 / 96), about 0.9896, and the release
    // exp(-1 / 12000), about 0.99992.
    attack = static_cast<float>(portable::exp(-1.0 / (kLimiterAttackSeconds * rate)));
    release = static_cast<float>(portable::exp(-1.0 / (kLimiterReleaseSeconds * rate)));
    snapPending = true;
}

void QuadEngine::setUp(const QuadParams& params)
{
    // Dual overrides the routing, because the series, cross and ping patterns need the second
    // unit. Otherwise an out-of-range number lands on the nearest valid routing, so exactly one of
    // the four targets is 1.
    const int routing = params.dual ? kRoutingPar : std::clamp(params.routing, 0, kLastRouting);
    par.target = routing == kRoutingPar ? 1.0f : 0.0f;
    series.target = routing == kRoutingSeries ? 1.0f : 0.0f;
    cross.target = routing == kRoutingCross ? 1.0f : 0.0f;
    ping.target = routing == kRoutingPing ? 1.0f : 0.0f;

    // The more channels B, C and D feed back on themselves, the less the global loop may.
    float k = 1.0f;
    // Channel A is left out because its regen sets the global loop itself. If the law gives 0.5,
    // 0.2 and nothing for the three channels, k is 0.5 x 0.8 = 0.4.
    for (float x : {params.unit[0].regen[1], params.unit[1].regen[0], params.unit[1].regen[1]})
        if (x > 0.0f)
            k *= 1.0f - std::min(feedbackLaw(x), kMaxCompensatedFeedback);
    pingFeedback.target =
        routing == kRoutingPing ? feedbackLaw(params.unit[0].regen[0]) * kPingLoopScale * k : 0.0f;

    powerMix.target = params.power ? 1.0f : 0.0f;
    quadMix.target = params.dual ? 0.0f : 1.0f;

    // Must follow the target assignments: the first block after prepare() starts at its own
    // settings instead of gliding from the defaults.
    if (snapPending)
    {
        for (Smoother* s : {&par, &series, &cross, &ping, &pingFeedback, &powerMix, &quadMix})
            s->snap();
        snapPending = false;
    }

    units[0].begin(params.unit[0], routing == kRoutingPing);
    // Link replaces only the speed, in a copy, so the caller's settings stay as they were.
    UnitParams second = params.unit[1];
    if (params.link)
        second.speed = params.unit[0].speed;
    units[1].begin(second, false);
}

bool QuadEngine::supports(InstructionSet set)
{
    if (set == InstructionSet::kBaseline)
        return true;
#if VRX_WIDE_LOOP
    __builtin_cpu_init();
    // SSE3, SSSE3 and SSE4.1 are in the wide target but not tested, as SSE4.2 implies them. A set
    // added to VRX_WIDE_TARGET needs a test here too, or the wide loop could hit an illegal
    // instruction.
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
           __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("sse4.2");
#else
    return false;
#endif
}

void QuadEngine::setInstructionSet(InstructionSet set)
{
    instructionSet = supports(set) ? set : InstructionSet::kBaseline;
    for (Unit& u : units)
        u.setWideSine(instructionSet == InstructionSet::kWide);
}

void QuadEngine::process(float* left, float* right, int numSamples, const QuadParams& params)
{
    setUp(params);
#if VRX_WIDE_LOOP
    // The if and else sit inside the conditional block, so without a wide loop only the baseline
    // call remains.
    if (instructionSet == InstructionSet::kWide)
        runSamplesWide(left, right, numSamples, params);
    else
#endif
        runSamplesBaseline(left, right, numSamples, params);
    units[0].publishReadouts();
    units[1].publishReadouts();
}

#if defined(__GNUC__)
__attribute__((flatten))
#endif
void QuadEngine::runSamplesBaseline(float* left, float* right, int numSamples, const QuadParams& params)
{
    runSamples(left, right, numSamples, params);
}

#if VRX_WIDE_LOOP
__attribute__((flatten, target(VRX_WIDE_TARGET))) void
QuadEngine::runSamplesWide(float* left, float* right, int numSamples, const QuadParams& params)
{
    runSamples(left, right, numSamples, params);
}
#else
// Gives the declared method a body on these builds; process() does not call it here.
void QuadEngine::runSamplesWide(float* left, float* right, int numSamples, const QuadParams& params)
{
    runSamples(left, right, numSamples, params);
}
#endif

inline void QuadEngine::runSamples(float* left, float* right, int numSamples, const QuadParams& params)
{
    const bool inMix1 = params.unit[0].inMix;
    const bool inMix2 = params.unit[1].inMix;
    const bool link = params.link;
    Unit& first = units[0];
    Unit& second = units[1];

    for (int start = 0; start < numSamples; start += kClockChunk)
    {
        const int n = std::min(kClockChunk, numSamples - start);
        // The first unit is planned before the second because a linked second clock is derived
        // from its phases.
        first.planClock(n, nullptr, firstClock);
        if (link)
        {
            // The same as fmod(offset + phase, 1): subtracting 1 from a value in [1, 2) is exact.
            for (int j = 0; j < n; ++j)
            {
                // A phase of 0.5 gives 1.25 and wraps to 0.25; 0.1 gives 0.85 and stays. One
                // subtraction is enough while the phase is below 1.
                linkedPhase[j] = kLinkPhaseOffset + firstClock.phase[j];
                if (linkedPhase[j] >= 1.0)
                    linkedPhase[j] -= 1.0;
            }
        }
        second.planClock(n, link ? linkedPhase : nullptr, secondClock);
        // Most of the time no level is moving: the sample loop then leaves out every smoother.
        const bool settled = smoothersSettled();
        // Tested per chunk, so once a glide ends the following chunks of the same block take a
        // faster path. Both units must allow the split, since the routing connects them within
        // each sample.
        if (settled && splitChunks && first.canSplitChunk(firstClock.totalTicks) &&
            second.canSplitChunk(secondClock.totalTicks))
            runSplitChunk(left + start, right + start, n, inMix1, inMix2);
        else if (settled)
            for (int j = 0; j < n; ++j)
                runSample<true>(left[start + j], right[start + j], firstClock, secondClock, j, inMix1,
                                inMix2);
        else
            for (int j = 0; j < n; ++j)
                runSample<false>(left[start + j], right[start + j], firstClock, secondClock, j, inMix1,
                                 inMix2);
    }
}

bool QuadEngine::smoothersSettled() const
{
    return par.settled() && series.settled() && cross.settled() && ping.settled() && pingFeedback.settled() &&
           powerMix.settled() && quadMix.settled() && units[0].smoothersSettled() &&
           units[1].smoothersSettled();
}

inline QuadEngine::Weights QuadEngine::settledWeights() const
{
    return {par.value,          series.value,   cross.value,  ping.value,
            pingFeedback.value, powerMix.value, quadMix.value};
}

// Advances every smoother by one step, so it must run exactly once per sample. The values are
// returned in the field order of Weights, as in settledWeights().
inline QuadEngine::Weights QuadEngine::nextWeights()
{
    const float wPar = par.next();
    const float wSeries = series.next();
    const float wCross = cross.next();
    const float wPing = ping.next();
    const float feedback = pingFeedback.next();
    const float power = powerMix.next();
    const float quad = quadMix.next();
    return {wPar, wSeries, wCross, wPing, feedback, power, quad};
}

// Global ping feedback, held near the ceiling by a fast-attack level follower.
inline float QuadEngine::limitedPingFeedback(float feedback)
{
    // Channel D's output from the sample before. At 48 kHz a steady level of 1 takes 42 samples to
    // lift the envelope from 0 past the ceiling, so short peaks pass unreduced.
    float k = feedback * previousD;
    const float level = std::fabs(k);
    if (level > envelope)
        envelope = envelope * attack + level * (1.0f - attack);
    else
        envelope = envelope * release;
    // An envelope of 0.7 halves the signal. The test also keeps the division away from a zero
    // envelope.
    if (envelope > kLimiterCeiling)
        k *= kLimiterCeiling / envelope;
    return k;
}

inline void QuadEngine::firstInputs(const Weights& w, float l, float r, bool inMix, float& inA, float& inB)
{
    // Runs under every routing, so the envelope keeps decaying while the feedback is zero.
    const float k = limitedPingFeedback(w.feedback);
    const float sel = inMix ? l : r;
    // Under ping, A takes the mono input plus the loop and B takes A's previous output. Call this
    // before previousA and previousD are updated for the sample.
    inA = (k + (l + r) * 0.5f) * w.ping + l * (1.0f - w.ping);
    inB = sel * (1.0f - w.ping) + previousA * w.ping;
}

inline void QuadEngine::secondInputs(const Weights& w, float l, float r, float a, float b, bool inMix,
                                     float& inC, float& inD) const
{
    const float sel = inMix ? l : r;
    // Under ping, C takes B's output of this sample but D takes C's previous one, so previousC
    // must still be the old value. A quad weight of 0 silences both inputs.
    inC = (l * w.par + a * w.series + b * w.cross + b * w.ping) * w.quad;
    inD = (sel * w.par + b * w.series + a * w.cross + previousC * w.ping) * w.quad;
}

inline void QuadEngine::mixOutputs(const Weights& w, float g1, float g2, float a, float b, float c, float d,
                                   float& left, float& right) const
{
    // Out-mix puts the average on both sides: 0.8 and 0.2 become 0.5 each before the gain.
    if (units[0].isOutMix())
        a = b = (a + b) * 0.5f * g1;
    else
        a *= g1, b *= g1;
    if (units[1].isOutMix())
        c = d = (c + d) * 0.5f * g2;
    else
        c *= g2, d *= g2;

    const float l = left;
    const float r = right;
    float outL = (a + c * w.quad) * w.power;
    float outR = (b + d * w.quad) * w.power;
    // The dry path is skipped at full power so a non-finite input cannot leak into the output.
    const float dry = 1.0f - w.power;
    if (dry != 0.0f)
    {
        outL += l * dry;
        outR += r * dry;
    }
    left = outL;
    right = outR;
}

// runSample<true>() for a whole chunk, reordered: the units' outputs depend only on what their
// memories held before the chunk (canSplitChunk()), so both units give all their outputs first,
// then the routing works out every input, then both units take them.
inline void QuadEngine::runSplitChunk(float* left, float* right, int n, bool inMix1, bool inMix2)
{
    // Both reads come before either write, so the outputs are known before the inputs that depend
    // on them.
    units[0].readChunk(n, firstClock, chunkA, chunkB);
    units[1].readChunk(n, secondClock, chunkC, chunkD);
    const Weights w = settledWeights();
    const float g1 = units[0].getOutputGain();
    const float g2 = units[1].getOutputGain();
    for (int j = 0; j < n; ++j)
    {
        // Each previous value is updated only after its last use for the sample, matching
        // runSample(). mixOutputs() comes last because it overwrites the input in place.
        firstInputs(w, left[j], right[j], inMix1, chunkInA[j], chunkInB[j]);
        previousA = chunkA[j];
        secondInputs(w, left[j], right[j], chunkA[j], chunkB[j], inMix2, chunkInC[j], chunkInD[j]);
        previousC = chunkC[j];
        previousD = chunkD[j];
        mixOutputs(w, g1, g2, chunkA[j], chunkB[j], chunkC[j], chunkD[j], left[j], right[j]);
    }
    units[0].writeChunk(n, firstClock, chunkInA, chunkInB);
    units[1].writeChunk(n, secondClock, chunkInC, chunkInD);
}

// Settled reads the smoothers without advancing them and is passed on to the units, so it may be
// true only when smoothersSettled() holds.
template <bool Settled>
inline void QuadEngine::runSample(float& left, float& right, const ClockPlan& firstClock,
                                  const ClockPlan& secondClock, int j, bool inMix1, bool inMix2)
{
    const Weights w = Settled ? settledWeights() : nextWeights();
    float inA, inB;
    firstInputs(w, left, right, inMix1, inA, inB);
    float a = 0.0f, b = 0.0f;
    units[0].stepPlanned<Settled>(inA, inB, a, b, firstClock, j);
    previousA = a;

    float inC, inD;
    secondInputs(w, left, right, a, b, inMix2, inC, inD);
    float c = 0.0f, d = 0.0f;
    units[1].stepPlanned<Settled>(inC, inD, c, d, secondClock, j);
    previousC = c;
    previousD = d;
    mixOutputs(w, units[0].getOutputGain(), units[1].getOutputGain(), a, b, c, d, left, right);
}

// Reports the current weight, which lies between 0 and 1 during a crossfade, not the target. An
// unknown routing gives 0.
float QuadEngine::getRoutingWeight(int routing) const
{
    switch (routing)
    {
    case kRoutingPar:
        return par.value;
    case kRoutingSeries:
        return series.value;
    case kRoutingCross:
        return cross.value;
    case kRoutingPing:
        return ping.value;
    default:
        return 0.0f;
    }
}

} // namespace vrxt590
