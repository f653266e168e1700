#pragma once

// The unit's per-sample work, inline so that the engine's sample loop can be compiled as a
// whole for each instruction set it runs on.
#include "engine/MemoryRead.h"
#include "engine/PitchSearch.h"
#include "engine/Quantiser.h"
#include "engine/RateConverterKernels.h"
#include "engine/Unit.h"
#include "engine/VcoSine.h"

#include <cmath>
#include <cstdlib>

namespace vrxt590
{

namespace unitdetail
{
inline int wrapIndex(int index)
{
    return index < 0 ? index + kMemoryLength : index;
}

// Calls `f` with the input conversion phase of each internal sample due in host sample `i`. More
// than one only at host rates below 44 kHz (the VCO can push the clock 10 % up).
template <typename F>
inline void forEachTick(const ClockPlan& plan, int i, F&& f)
{
    const int ticks = plan.ticks[i];
    if (ticks <= 0)
        return;
    f(plan.firstTick(i));
    double accumulator = plan.accumulator[i] - 1.0;
    for (int k = 1; k < ticks; ++k)
    {
        accumulator -= 1.0;
        f(ConverterPhase::input(accumulator / plan.ratio[i]));
    }
}
} // namespace unitdetail

inline void Unit::step(float in1, float in2, float& out1, float& out2, double vcoPhaseIn)
{
    ClockPlan plan;
    planClock(1, vcoPhaseIn >= 0.0 ? &vcoPhaseIn : nullptr, plan);
    stepPlanned(in1, in2, out1, out2, plan, 0);
}

inline void Unit::planClock(int n, const double* vcoPhases, ClockPlan& plan)
{
    bool moving = false;
    for (int i = 0; i < n; ++i)
    {
        depth.next();
        plan.depth[i] = depth.value;
        moving = moving || depth.value != 0.0f;
        if (vcoPhases != nullptr)
        {
            vcoPhaseCycles = vcoPhases[i];
        }
        else
        {
            vcoPhaseCycles += vcoIncrement;
            if (vcoPhaseCycles >= 1.0)
                vcoPhaseCycles -= 1.0;
        }
        plan.phase[i] = vcoPhaseCycles;
    }

    // With no depth the sine cannot move the clock, so it is not worth computing.
    if (moving)
    {
        int i = 0;
#if VRX_SINE_WIDE
        if (wideSine)
        {
            vcoSines(plan.phase, n / 4, plan.sine);
            i = n / 4 * 4;
        }
#endif
        for (; i < n; ++i)
            plan.sine[i] = vcoSine(static_cast<float>(plan.phase[i]) * kVcoTwoPi);
    }

    // The ratios and the conversion phases come in loops of their own, so that their divisions
    // run side by side; only the ticks are counted one sample after another.
    const double crystal = crystalRatio;
    const double rate = sampleRate;
    for (int i = 0; i < n; ++i)
    {
        // Without depth the formula gives exactly the crystal's ratio (1 + 0 is 1), so a still
        // clock needs no sines.
        plan.ratio[i] = moving
                            ? (1.0 + static_cast<double>(plan.sine[i] * plan.depth[i])) * kInternalRate / rate
                            : crystal;
    }

    double accumulator = clockAccumulator;
    int totalTicks = 0;
    for (int i = 0; i < n; ++i)
    {
        accumulator += plan.ratio[i];
        plan.accumulator[i] = accumulator;
        int ticks = 0;
        while (accumulator >= 1.0)
        {
            accumulator -= 1.0;
            ++ticks;
        }
        plan.ticks[i] = ticks;
        plan.remainder[i] = accumulator;
        totalTicks += ticks;
    }
    // A host sample without a tick gets a first-tick phase too, which nothing reads; its instant
    // is held at 0 so that it stays one the conversion accepts.
    for (int i = 0; i < n; ++i)
        plan.firstTickTime[i] = std::max(plan.accumulator[i] - 1.0, 0.0) / plan.ratio[i];
    for (int i = 0; i < n; ++i)
    {
        const ConverterPhase p = ConverterPhase::input(plan.firstTickTime[i]);
        plan.firstTickRow[i] = p.row;
        plan.firstTickFraction[i] = p.fraction;
        plan.firstTickWhole[i] = p.whole;
    }
    for (int i = 0; i < n; ++i)
    {
        const ConverterPhase p = ConverterPhase::output(plan.remainder[i]);
        plan.outputRow[i] = p.row;
        plan.outputFraction[i] = p.fraction;
    }
    clockAccumulator = accumulator;
    if (n > 0)
        clockRatio = plan.ratio[n - 1];
    plan.totalTicks = totalTicks;
}

inline bool Unit::smoothersSettled() const
{
    return channels[0].inputGain.settled() && channels[0].feedback.settled() &&
           channels[1].inputGain.settled() && channels[1].feedback.settled() && outputLevel.settled();
}

template <bool Settled>
inline void Unit::stepPlanned(float in1, float in2, float& out1, float& out2, const ClockPlan& plan, int i)
{
    if (!Settled)
    {
        for (auto& c : channels)
        {
            c.inputGain.next();
            c.feedback.next();
        }
        outputGain = outputLevel.next();
    }
    else
    {
        outputGain = outputLevel.value;
    }

    const float inputs[2] = {in1, in2};
    float x[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        const float gained = c.inputGain.value * inputs[ch];
        x[ch] = gained + c.feedback.value * c.lastOutput;
        const float level = std::fabs(x[ch]);
        if (level > c.runningPeak) // written so that a NaN never sticks in the peak
            c.runningPeak = level;
        c.lock.inputTrigger(gained, quietLimit);
    }

    channels[0].converter.pushInput(x[0]);
    channels[1].converter.pushInput(x[1]);

    unitdetail::forEachTick(plan, i, [this](const ConverterPhase& p) { produceInternalSample(p); });

    ChannelConverter::convertOutPair(*tables, plan.output(i), channels[0].converter, channels[1].converter,
                                     channels[0].lastOutput, channels[1].lastOutput);
    out1 = invertFirst ? -channels[0].lastOutput : channels[0].lastOutput;
    out2 = channels[1].lastOutput;
}

inline void Unit::produceInternalSample(const ConverterPhase& input)
{
    float v[2];
    ChannelConverter::convertInPair(*tables, input, channels[0].converter, channels[1].converter, v[0], v[1]);
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        const float y =
            c.lock.mode == kLockRecord ? recordPath(c, v[ch]) : c.lock.output(c.memory.data(), c.pitch);
        c.converter.pushOutput(y);
        c.lastInternal = y;
    }
}

inline float Unit::recordPath(Channel& c, float v)
{
    c.memory[static_cast<size_t>(c.writeIndex)] = quantise(v);
    return readAndAdvance(c);
}

// The read half of recordPath(): delay moves, the delayed or pitched read, and the write head
// moving on.
inline float Unit::readAndAdvance(Channel& c)
{
    const float* memory = c.memory.data();
    if (c.targetDelay != c.currentDelay)
    {
        // A one-sample move is inaudible as a jump; anything larger crossfades.
        if (std::abs(c.targetDelay - c.currentDelay) != 1)
        {
            c.fadeFromDelay = c.currentDelay;
            c.fadeCount = 0;
        }
        c.currentDelay = c.targetDelay;
    }

    float y;
    if (c.pitch == 1.0 && !c.splicing)
        y = memory[unitdetail::wrapIndex(c.writeIndex - c.currentDelay)];
    else
        y = pitchRead(c);

    if (c.fadeCount < kDelayFadeLength)
    {
        const float g = static_cast<float>(c.fadeCount) / static_cast<float>(kDelayFadeLength);
        y = y * g + (1.0f - g) * memory[unitdetail::wrapIndex(c.writeIndex - c.fadeFromDelay)];
        ++c.fadeCount;
    }

    if (++c.writeIndex == kMemoryLength)
        c.writeIndex = 0;
    return y;
}

inline float Unit::pitchRead(Channel& c)
{
    const float* memory = c.memory.data();
    const double position = static_cast<double>(c.writeIndex) - c.currentDelay;
    const double d = c.pitch != 1.0 ? 1.0 - c.pitch : 0.0;
    c.drift += d;

    if (!c.splicing)
    {
        // Pitch up catches up with the write head, pitch down falls behind: jump by the lag
        // whose material best matches what is playing now.
        const bool backwards = d < 0.0 && c.drift < kDriftMin;
        const bool forwards = d > 0.0 && c.drift > kDriftMax;
        if (backwards || forwards)
        {
            const int lag = findSpliceLag(memory, position - c.drift, backwards, tables->usesWideVectors());
            c.spliceDrift = c.drift;
            c.drift += backwards ? lag : -lag;
            c.splicing = true;
            c.spliceCount = 0;
        }
    }

    float y = readInterpolated(memory, position - c.drift);
    if (c.splicing)
    {
        c.spliceDrift += d;
        const float z = readInterpolated(memory, position - c.spliceDrift);
        const float g = static_cast<float>(c.spliceCount) / static_cast<float>(kSpliceLength);
        y = z * (1.0f - g) + y * g;
        if (++c.spliceCount >= kSpliceLength)
            c.splicing = false;
    }
    return y;
}

inline bool Unit::canSplitChunk(int ticks) const
{
    if (ticks > kMaxChunkTicks)
        return false;
    // The reads that come nearest the write head are the plain delay's (and its crossfade's) and
    // the interpolated cell after them; the pitch heads stay hundreds of samples further back.
    const int nearest = ticks + 2;
    for (const Channel& c : channels)
    {
        if (c.lock.mode == kLockRecord)
        {
            if (c.currentDelay < nearest || c.targetDelay < nearest ||
                (c.fadeCount < kDelayFadeLength && c.fadeFromDelay < nearest))
                return false;
        }
        else if (c.lock.mode != kLockLooping) // stopped or one-shot: the input can start a loop
        {
            return false;
        }
    }
    return true;
}

inline void Unit::readChunk(int n, const ClockPlan& plan, float* out1, float* out2)
{
    outputGain = outputLevel.value;
    // Every internal sample of the chunk, one channel at a time, so that each read head's state
    // stays in registers; then the output converter over them, host sample by host sample.
    const int ticks = plan.totalTicks;
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        outputBeforeChunk[ch] = c.lastOutput;
        chunkWriteStart[ch] = c.writeIndex;
        float* y = pendingInternal[ch];
        if (c.lock.mode == kLockRecord)
            readRun(c, y, ticks);
        else
            for (int k = 0; k < ticks; ++k)
                y[k] = c.lock.output(c.memory.data(), c.pitch);
        if (ticks > 0)
            c.lastInternal = y[ticks - 1];
    }
    uint32_t count = channels[0].converter.getOutputCount(); // the channels push in step
    channels[0].converter.pushOutputs(pendingInternal[0], ticks);
    channels[1].converter.pushOutputs(pendingInternal[1], ticks);
    for (int i = 0; i < n; ++i)
    {
        count += static_cast<uint32_t>(plan.ticks[i]);
        ChannelConverter::convertOutPairAt(*tables, plan.output(i), count, channels[0].converter,
                                           channels[1].converter, channels[0].lastOutput,
                                           channels[1].lastOutput);
        chunkOutput[0][i] = channels[0].lastOutput;
        chunkOutput[1][i] = channels[1].lastOutput;
        out1[i] = invertFirst ? -channels[0].lastOutput : channels[0].lastOutput;
        out2[i] = channels[1].lastOutput;
    }
}

// readAndAdvance() for `ticks` internal samples. Most of the time a head runs with its delay
// still: a plain one then reads cells at a fixed distance, and a pitched one gives its samples
// between splices and through a splice's crossfade from loops of their own that keep the head in
// registers. The sample where a splice starts, and anything else, takes the general path.
inline void Unit::readRun(Channel& c, float* y, int ticks)
{
    const float* memory = c.memory.data();
    for (int k = 0; k < ticks;)
    {
        if (c.targetDelay != c.currentDelay || c.fadeCount < kDelayFadeLength)
        {
            y[k++] = readAndAdvance(c);
            continue;
        }
        if (c.pitch == 1.0 && !c.splicing)
        {
            // A plain delay: the cells a fixed distance behind the write head.
            int write = c.writeIndex;
            for (; k < ticks; ++k)
            {
                y[k] = memory[unitdetail::wrapIndex(write - c.currentDelay)];
                if (++write == kMemoryLength)
                    write = 0;
            }
            c.writeIndex = write;
            return;
        }
        if (c.pitch == 1.0)
        {
            y[k++] = readAndAdvance(c);
            continue;
        }
        const double d = 1.0 - c.pitch;
        const double delay = c.currentDelay;
        double drift = c.drift;
        int write = c.writeIndex;
        if (c.splicing)
        {
            double spliceDrift = c.spliceDrift;
            int count = c.spliceCount;
            for (; k < ticks && count < kSpliceLength; ++k)
            {
                const double position = static_cast<double>(write) - delay;
                drift += d;
                const float ahead = readInterpolated(memory, position - drift);
                spliceDrift += d;
                const float behind = readInterpolated(memory, position - spliceDrift);
                const float g = static_cast<float>(count) / static_cast<float>(kSpliceLength);
                y[k] = behind * (1.0f - g) + ahead * g;
                ++count;
                if (++write == kMemoryLength)
                    write = 0;
            }
            c.spliceDrift = spliceDrift;
            c.spliceCount = count;
            c.splicing = count < kSpliceLength;
        }
        else
        {
            for (; k < ticks; ++k)
            {
                const double next = drift + d;
                if (d < 0.0 ? next < kDriftMin : next > kDriftMax)
                    break; // a splice starts here
                drift = next;
                y[k] = readInterpolated(memory, (static_cast<double>(write) - delay) - drift);
                if (++write == kMemoryLength)
                    write = 0;
            }
        }
        c.drift = drift;
        c.writeIndex = write;
        if (k < ticks && !c.splicing)
            y[k++] = readAndAdvance(c);
    }
}

inline void Unit::writeChunk(int n, const ClockPlan& plan, const float* in1, const float* in2)
{
    // The converter's inputs first: each host sample's input plus the feedback of the output
    // before it, in a loop of their own.
    const float* inputs[2] = {in1, in2};
    float* x[2] = {chunkOutput[0], chunkOutput[1]}; // each output is read once, then replaced
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        const float gain = c.inputGain.value;
        const float feedback = c.feedback.value;
        float previous = outputBeforeChunk[ch];
        float highest = c.runningPeak;
        for (int i = 0; i < n; ++i)
        {
            const float output = x[ch][i];
            const float value = gain * inputs[ch][i] + feedback * previous;
            previous = output;
            x[ch][i] = value;
            const float level = std::fabs(value);
            highest = level > highest ? level : highest; // a NaN never sticks in the peak
        }
        c.runningPeak = highest;
    }

    uint32_t pushed = channels[0].converter.getInputCount(); // the channels push in step
    channels[0].converter.pushInputs(x[0], n);
    channels[1].converter.pushInputs(x[1], n);
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        ++pushed;
        unitdetail::forEachTick(plan, i,
                                [&](const ConverterPhase& p)
                                {
                                    ChannelConverter::convertInPairAt(
                                        *tables, p, pushed, channels[0].converter, channels[1].converter,
                                        pendingInternal[0][count], pendingInternal[1][count]);
                                    ++count;
                                });
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& c = channels[ch];
        // Recording or looping (see canSplitChunk()): the input only keeps the trigger armed.
        c.lock.armed = true;
        if (c.lock.mode != kLockRecord)
            continue;
        // The write head has already moved past these cells in readChunk().
        float* memory = c.memory.data();
        const int start = chunkWriteStart[ch];
        const int first = std::min(count, kMemoryLength - start);
        quantiseRun(pendingInternal[ch], memory + start, first);
        quantiseRun(pendingInternal[ch] + first, memory, count - first);
    }
}

} // namespace vrxt590
