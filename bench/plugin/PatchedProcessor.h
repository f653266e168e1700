// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A processor set to one of the reference patches, as the plug-in benchmarks run it.
#include "processor/PluginProcessor.h"
#include "tests/common/ReferencePatches.h"

#include <random>

namespace benchpatch
{
constexpr int kBlock = 512;

// Every parameter set to what the engine benchmark hands the engine directly, so the two figures
// compare.
inline void setAll(VRXT590AudioProcessor& p, const vrxt590::QuadParams& q)
{
    for (int c = 0; c < 4; ++c)
    {
        const auto& unit = q.unit[c / 2];
        p.setParam(ids::in[c], unit.in[c % 2]);
        p.setParam(ids::regen[c], unit.regen[c % 2]);
        p.setParam(ids::delay[c], (float) unit.delay[c % 2]);
        p.setParam(ids::pitch[c], (float) unit.pitch[c % 2]);
        p.setParam(ids::lock[c], unit.lock[c % 2] ? 1.0f : 0.0f);
    }
    for (int u = 0; u < 2; ++u)
    {
        const auto& unit = q.unit[u];
        p.setParam(ids::speed[u], unit.speed);
        p.setParam(ids::depth[u], unit.depth);
        p.setParam(ids::output[u], unit.output);
        p.setParam(ids::vco[u], unit.vco ? 1.0f : 0.0f);
        p.setParam(ids::phase[u], unit.phase ? 1.0f : 0.0f);
        p.setParam(ids::inMix[u], unit.inMix ? 1.0f : 0.0f);
        p.setParam(ids::outMix[u], unit.outMix ? 1.0f : 0.0f);
    }
    p.setParam(ids::routing, (float) q.routing);
    p.setParam(ids::link, q.link ? 1.0f : 0.0f);
    p.setParam(ids::power, q.power ? 1.0f : 0.0f);
    p.setParam(ids::dual, q.dual ? 1.0f : 0.0f);
}

inline bool sameSettings(const vrxt590::QuadParams& a, const vrxt590::QuadParams& b)
{
    for (int u = 0; u < 2; ++u)
    {
        const auto &x = a.unit[u], &y = b.unit[u];
        for (int k = 0; k < 2; ++k)
            if (x.in[k] != y.in[k] || x.regen[k] != y.regen[k] || x.delay[k] != y.delay[k] ||
                x.pitch[k] != y.pitch[k] || x.lock[k] != y.lock[k])
                return false;
        if (x.speed != y.speed || x.depth != y.depth || x.output != y.output || x.vco != y.vco ||
            x.phase != y.phase || x.inMix != y.inMix || x.outMix != y.outMix)
            return false;
    }
    return a.routing == b.routing && a.link == b.link && a.power == b.power && a.dual == b.dual;
}

// Noise at -10 dBFS, the same for every benchmark.
inline void fillNoise(juce::AudioBuffer<float>& input)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample(ch, i, noise(rng));
}

// Sets `patch`, prepares at `rate` and runs two seconds of noise, so that echoes, splices and the
// ping loop are under way. False if the parameters do not give the engine exactly the patch.
inline bool preparePatched(VRXT590AudioProcessor& processor, const vrxt590::QuadParams& patch, double rate,
                           const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& buffer)
{
    setAll(processor, patch);
    if (!sameSettings(processor.readSnapshot(), patch))
        return false;
    processor.prepareToPlay(rate, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < (int) (2.0 * rate / kBlock); ++i)
    {
        buffer.makeCopyOf(input, true);
        processor.processBlock(buffer, midi);
    }
    return true;
}
} // namespace benchpatch
