/*
 * Sets up a two-channel delay unit, turns its settings into gains, delays and VCO speed once per
 * block, and carries commands and read-outs between threads. prepare() must run first: it clears
 * the signal state and makes the next begin() jump to its settings. begin() comes before each
 * block's samples, publishReadouts() after them. The command methods change only atomic fields,
 * which begin() picks up, and the getters at the end read atomic copies rather than live channel
 * state.
 */
#include "engine/Unit.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

namespace vrxt590
{

// An atomic that is not lock-free may hide a lock, and the audio thread could then wait on another
// thread.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free &&
                  std::atomic<float>::is_always_lock_free,
              "the shared fields must be single lock-free words");

namespace
{

constexpr float kSilenceKnob = 0.001f;
constexpr float kInputLawDivisor = 5.0f;   // +20 dB at 10
constexpr float kOutputLawDivisor = 10.0f; // +10 dB at 10
constexpr float kMaxDepth = 0.1f;
constexpr float kVcoSlowestHz = 0.05f;
constexpr float kVcoSpan = 400.0f;
constexpr double kRoundingLimitMs = 1.0e7; // keeps the rounding below in range
constexpr float kPeakDecay = 0.7f;

// Squared up to unity at 5, exponential above: 10^((x - 5) / divisor), so a divisor of 5 tops
// out at +20 dB and one of 10 at +10 dB. 0.001 and below (NaN too) are silence.
float levelLaw(float x, float divisor)
{
    x = std::min(x, kKnobMax);
    // A NaN passes through the min() above, so the test is negated: a comparison with NaN is
    // false, and this branch catches it.
    if (!(x > kSilenceKnob))
        return 0.0f;
    if (x <= 5.0f)
        return (x / 5.0f) * (x / 5.0f);
    // Both branches give 1 at x = 5, so the gain does not jump there. With a divisor of 5, x = 7.5
    // gives 10^0.5, about 3.16.
    return portable::pow(10.0f, (x - 5.0f) / divisor);
}

int delayInSamples(double ms, int latency)
{
    ms = ms > 0.0 ? std::min(ms, kRoundingLimitMs) : 0.0;
    // The converters' latency already delays the signal, so it comes off the requested time; a
    // delay shorter than the latency ends up as 0.
    const long long samples = std::llround(kSamplesPerMs * ms) - latency;
    return static_cast<int>(std::clamp<long long>(samples, 0, kMaxDelaySamples));
}

double clampPitch(double ratio)
{
    // A NaN ratio fails the comparison and becomes kPitchMin.
    return ratio > kPitchMin ? std::min(ratio, kPitchMax) : kPitchMin;
}

} // namespace

Unit::Unit()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        playCount[ch].store(0);
        loopCount[ch].store(0);
        // -1 means that no request is waiting. prepare() leaves the counters and requests as they
        // are.
        loopStartRequest[ch].store(-1);
        loopEndRequest[ch].store(-1);
        lockMode[ch].store(0);
        loopStart[ch].store(0);
        loopEnd[ch].store(0);
        peak[ch].store(0.0f);
    }
    vcoPhase.store(0.0f);
}

void Unit::prepare(double rate, const Unit* tablesFrom)
{
    sampleRate = rate;
    for (auto& c : channels)
    {
        c.memory.assign(kMemoryLength, 0.0f); // reuses the storage when it is large enough
        c.writeIndex = 0;
        c.targetDelay = 0;
        c.currentDelay = 0;
        c.fadeFromDelay = 0;
        // A full count means no crossfade is running; 0 would start one from fadeFromDelay.
        c.fadeCount = kDelayFadeLength;
        c.drift = kDriftStart;
        c.spliceDrift = 0.0;
        c.splicing = false;
        c.spliceCount = 0;
        c.lastInternal = 0.0f;
        c.lastOutput = 0.0f;
        c.runningPeak = 0.0f;
        c.converter.clear();
        c.lock.reset();
    }
    if (tablesFrom != nullptr && tablesFrom != this)
    {
        // Only the pointer is taken, so the unit that owns the tables must outlive this one's use
        // of them.
        tables = tablesFrom->tables;
    }
    else
    {
        ownTables.design(rate);
        tables = &ownTables;
    }

    // The read-outs start again too: a display must not show the last session until the first block.
    for (int ch = 0; ch < 2; ++ch)
    {
        peak[ch].store(0.0f, std::memory_order_relaxed);
        lockMode[ch].store(kLockRecord, std::memory_order_relaxed);
        loopStart[ch].store(0, std::memory_order_relaxed);
        loopEnd[ch].store(0, std::memory_order_relaxed);
    }
    vcoPhase.store(0.0f, std::memory_order_relaxed);

    clockAccumulator = 0.0;
    // Internal samples per host sample: 40 kHz over 48 kHz is about 0.833, so some host samples
    // bring no internal one.
    crystalRatio = kInternalRate / rate;
    clockRatio = crystalRatio;
    vcoPhaseCycles = 0.0;
    snapPending = true;
    // After kUnitSmoothingSeconds a level has about 37 % (1/e) of its way left, whatever the host
    // rate.
    const float coefficient = Smoother::coefficientFor(kUnitSmoothingSeconds, rate);
    for (auto& c : channels)
    {
        c.inputGain.coefficient = coefficient;
        c.feedback.coefficient = coefficient;
    }
    depth.coefficient = coefficient;
    outputLevel.coefficient = coefficient;
    quietLimit = static_cast<int>(0.02 * rate);
}

void Unit::begin(const UnitParams& p, bool pingFeedback)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        c.inputGain.target = levelLaw(p.in[ch], kInputLawDivisor);
        c.feedback.target = (ch == 0 && pingFeedback) ? 0.0f : feedbackLaw(p.regen[ch]);
        c.targetDelay = delayInSamples(p.delay[ch], tables->getLatency());
        c.pitch = clampPitch(p.pitch[ch]);
        // Only a change of the switch acts; engaging in every block while it is held would keep
        // restarting the lock.
        if (p.lock[ch] != c.lock.previousLock)
        {
            if (p.lock[ch])
                c.lock.engage(c.memory.data(), c.writeIndex, c.lastInternal);
            else
                c.lock.release();
            c.lock.previousLock = p.lock[ch];
        }
    }
    // Full depth moves the clock by up to 10 % either way. Switching the VCO off only sets the
    // target to 0, so the swing fades out instead of stopping dead.
    depth.target = p.vco ? kMaxDepth * clampKnob(p.depth) / kKnobMax : 0.0f;
    outputLevel.target = levelLaw(p.output, kOutputLawDivisor);

    // Must follow the targets set above: the first block after prepare() starts at its levels and
    // delays, with no glide or crossfade from old ones.
    if (snapPending)
    {
        for (auto& c : channels)
        {
            c.inputGain.snap();
            c.feedback.snap();
            c.currentDelay = c.targetDelay;
            c.fadeFromDelay = c.targetDelay;
            c.fadeCount = kDelayFadeLength;
        }
        depth.snap();
        outputLevel.snap();
        outputGain = outputLevel.value;
        snapPending = false;
    }

    // Speed 0 gives 0.05 Hz, 5 gives 1 Hz and 10 gives 20 Hz.
    const float vcoHz = kVcoSlowestHz * portable::pow(kVcoSpan, clampKnob(p.speed) / kKnobMax);
    vcoIncrement = vcoHz / sampleRate;
    invertFirst = p.phase;
    outMix = p.outMix;

    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        const float* memory = c.memory.data();
        // exchange() takes the request and clears it in one step, so one arriving meanwhile is not
        // lost. Loop points go in before the play and loop commands below, which then see the new
        // ones.
        c.lock.requestLoopStart(memory, loopStartRequest[ch].exchange(-1));
        c.lock.requestLoopEnd(memory, loopEndRequest[ch].exchange(-1));
        const int plays = playCount[ch].load();
        // Compares for change, not amount: three presses between two blocks give one
        // playCommand().
        if (plays != c.lock.lastPlayCount)
        {
            c.lock.lastPlayCount = plays;
            c.lock.playCommand();
        }
        const int loops = loopCount[ch].load();
        if (loops != c.lock.lastLoopCount)
        {
            c.lock.lastLoopCount = loops;
            c.lock.loopCommand();
        }
    }
}

float Unit::takeRunningPeak(int ch)
{
    // The mask keeps the index in range, so 2 reads channel 0. Reading also clears the peak, so a
    // second call before new samples returns 0.
    Channel& c = channels[ch & 1];
    const float value = c.runningPeak;
    c.runningPeak = 0.0f;
    return value;
}

void Unit::publishReadouts()
{
    for (int ch = 0; ch < 2; ++ch)
    {
        // The display falls by 30 % a block unless a higher peak arrives: 0.8, then 0.56, then
        // 0.392 in silence.
        const float decayed = kPeakDecay * peak[ch].load(std::memory_order_relaxed);
        peak[ch].store(std::max(decayed, takeRunningPeak(ch)), std::memory_order_relaxed);
        lockMode[ch].store(channels[ch].lock.mode, std::memory_order_relaxed);
        loopStart[ch].store(channels[ch].lock.loopStart, std::memory_order_relaxed);
        loopEnd[ch].store(channels[ch].lock.loopEnd, std::memory_order_relaxed);
    }
    // In cycles, not radians; a phase just under 1 can round to 1.0 as a float.
    vcoPhase.store(static_cast<float>(vcoPhaseCycles), std::memory_order_relaxed);
}

namespace
{
bool validChannel(int ch)
{
    return ch == 0 || ch == 1;
}
} // namespace

void Unit::play(int ch)
{
    if (validChannel(ch))
        playCount[ch].fetch_add(1);
}

void Unit::loop(int ch)
{
    if (validChannel(ch))
        loopCount[ch].fetch_add(1);
}

void Unit::setLoopStart(int ch, int64_t samples)
{
    if (!validChannel(ch))
        return;
    // A second call before the next block replaces the first, since there is one slot per channel
    // and no queue.
    loopStartRequest[ch].exchange(samples);
    loopStart[ch].exchange(samples); // the display follows before the audio thread acts
}

void Unit::setLoopEnd(int ch, int64_t samples)
{
    if (!validChannel(ch))
        return;
    loopEndRequest[ch].exchange(samples);
    loopEnd[ch].exchange(samples);
}

int Unit::getUnitMode(int ch) const
{
    return validChannel(ch) ? lockMode[ch].load(std::memory_order_relaxed) : 0;
}

int64_t Unit::getLoopStart(int ch) const
{
    return validChannel(ch) ? loopStart[ch].load(std::memory_order_relaxed) : 0;
}

int64_t Unit::getLoopEnd(int ch) const
{
    return validChannel(ch) ? loopEnd[ch].load(std::memory_order_relaxed) : 0;
}

float Unit::getPeak(int ch) const
{
    return validChannel(ch) ? peak[ch].load(std::memory_order_relaxed) : 0.0f;
}

float Unit::getVcoPhase() const
{
    return vcoPhase.load(std::memory_order_relaxed);
}

} // namespace vrxt590
