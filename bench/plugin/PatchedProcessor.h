// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A processor set to one of the reference patches, as the plug-in benchmarks run it.
#include "processor/PluginProcessor.h"
#include "bench/common/KnobMoves.h"
#include "bench/common/Noise.h"
#include "tests/common/ReferencePatches.h"

namespace benchpatch
{
constexpr int kBlock = 512;

// Every parameter set to what the engine benchmark hands the engine directly, so the two figures
// compare.
inline void setAll(VRXT590AudioProcessor& p, const vrxt590::QuadParams& q)
{
    for (size_t i = 0; i < std::size(vrxt590::params::kTable); ++i)
        p.setParam(ids::all[i], (float) vrxt590::params::kTable[i].place.get(q));
}

inline bool sameSettings(const vrxt590::QuadParams& a, const vrxt590::QuadParams& b)
{
    for (const auto& row : vrxt590::params::kTable)
        if (row.place.get(a) != row.place.get(b))
            return false;
    return true;
}

// The benchmarks' input noise (the engine benchmark's too).
inline void fillNoise(juce::AudioBuffer<float>& input)
{
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
    {
        const auto samples = benchnoise::noise((size_t) input.getNumSamples(), benchnoise::inputSeed(ch));
        input.copyFrom(ch, 0, samples.data(), input.getNumSamples());
    }
}

using benchknobs::Played;

// Sets `patch`, prepares at `rate` and runs two seconds of noise, so that echoes, splices and the
// ping loop are under way (with `played`, the knobs moved in its first second). False if the
// parameters do not give the engine exactly the patch.
inline bool preparePatched(VRXT590AudioProcessor& processor, const vrxt590::QuadParams& patch, double rate,
                           const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& buffer,
                           Played played = Played::freshlyPrepared)
{
    setAll(processor, patch);
    if (!sameSettings(processor.readSnapshot(), patch))
        return false;
    processor.prepareToPlay(rate, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < (int) (2.0 * rate / kBlock); ++i)
    {
        if (played == Played::knobsMoved)
            setAll(processor, benchknobs::duringWarmUp(patch, played, i, rate, kBlock));
        buffer.makeCopyOf(input, true);
        processor.processBlock(buffer, midi);
    }
    return sameSettings(processor.readSnapshot(), patch);
}
} // namespace benchpatch
