#pragma once

// The unit's per-sample work, inline so that the engine's sample loop can be compiled as a
// whole for each instruction set it runs on.
#include "engine/MemoryRead.h"
#include "engine/PitchSearch.h"
#include "engine/Quantiser.h"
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

    double accumulator = clockAccumulator;
    double ratio = clockRatio;
    for (int i = 0; i < n; ++i)
    {
        // Without depth the formula gives exactly the crystal's ratio (1 + 0 is 1): skip its
        // division.
        ratio = plan.depth[i] != 0.0f
                    ? (1.0 + static_cast<double>(plan.sine[i] * plan.depth[i])) * kInternalRate / sampleRate
                    : crystalRatio;
        accumulator += ratio;
        plan.ratio[i] = ratio;
        plan.accumulator[i] = accumulator;
        int ticks = 0;
        while (accumulator >= 1.0)
        {
            accumulator -= 1.0;
            if (ticks++ == 0)
                plan.firstTick[i] = ConverterPhase::input(accumulator / ratio);
        }
        plan.ticks[i] = ticks;
        plan.output[i] = ConverterPhase::output(accumulator);
    }
    clockAccumulator = accumulator;
    clockRatio = ratio;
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

    const int ticks = plan.ticks[i];
    if (ticks > 0)
    {
        produceInternalSample(plan.firstTick[i]);
        // More than one only at host rates below 44 kHz (the VCO can push the clock 10 % up).
        double accumulator = plan.accumulator[i] - 1.0;
        for (int k = 1; k < ticks; ++k)
        {
            accumulator -= 1.0;
            produceInternalSample(ConverterPhase::input(accumulator / plan.ratio[i]));
        }
    }

    ChannelConverter::convertOutPair(tables, plan.output[i], channels[0].converter, channels[1].converter,
                                     channels[0].lastOutput, channels[1].lastOutput);
    out1 = invertFirst ? -channels[0].lastOutput : channels[0].lastOutput;
    out2 = channels[1].lastOutput;
}

inline void Unit::produceInternalSample(const ConverterPhase& input)
{
    float v[2];
    ChannelConverter::convertInPair(tables, input, channels[0].converter, channels[1].converter, v[0], v[1]);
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
    float* memory = c.memory.data();
    memory[c.writeIndex] = quantise(v);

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
            const int lag = findSpliceLag(memory, position - c.drift, backwards, tables.usesWideVectors());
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

} // namespace vrxt590
