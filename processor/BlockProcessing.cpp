/*
 * Moves audio and settings from the host to the engine, one block at a time. The constructor runs
 * cacheParameterPointers once, and readSnapshot then reads through those pointers without a null
 * check or a lookup by name. processBlock takes one snapshot per block and hands it to the engine
 * with two channel pointers, which are processed in place. The engine needs a left and a right
 * buffer, so a mono output borrows monoScratch for the second one, and a mono input is copied to
 * both sides.
 */
#include "engine/Controls.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
using vrxt590::kDelayGridPerMs;
using vrxt590::kPitchGrid;

bool isOn(const std::atomic<float>* p)
{
    return p->load(std::memory_order_relaxed) > 0.5f;
}

float valueOf(const std::atomic<float>* p)
{
    return p->load(std::memory_order_relaxed);
}

std::atomic<float>* rawPointer(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getRawParameterValue(id);
    // A misspelt ID stops here in a debug build, before the null pointer reaches the audio thread.
    jassert(p != nullptr);
    return p;
}
} // namespace

void VRXT590AudioProcessor::cacheParameterPointers()
{
    for (size_t c = 0; c < 4; ++c)
    {
        raw.in[c] = rawPointer(parameters, ids::in[c]);
        raw.regen[c] = rawPointer(parameters, ids::regen[c]);
        raw.delay[c] = rawPointer(parameters, ids::delay[c]);
        raw.pitch[c] = rawPointer(parameters, ids::pitch[c]);
        raw.lock[c] = rawPointer(parameters, ids::lock[c]);
    }
    for (size_t u = 0; u < 2; ++u)
    {
        raw.speed[u] = rawPointer(parameters, ids::speed[u]);
        raw.depth[u] = rawPointer(parameters, ids::depth[u]);
        raw.output[u] = rawPointer(parameters, ids::output[u]);
        raw.vco[u] = rawPointer(parameters, ids::vco[u]);
        raw.phase[u] = rawPointer(parameters, ids::phase[u]);
        raw.inMix[u] = rawPointer(parameters, ids::inMix[u]);
        raw.outMix[u] = rawPointer(parameters, ids::outMix[u]);
    }
    raw.routing = rawPointer(parameters, ids::routing);
    raw.link = rawPointer(parameters, ids::link);
    raw.power = rawPointer(parameters, ids::power);
    raw.dual = rawPointer(parameters, ids::dual);
}

// The loads are independent of each other, so a block that starts while a program is being set can
// see some new values and some old ones.
vrxt590::QuadParams VRXT590AudioProcessor::readSnapshot() const
{
    vrxt590::QuadParams q;
    for (size_t u = 0; u < 2; ++u)
    {
        auto& p = q.unit[u];
        for (size_t k = 0; k < 2; ++k)
        {
            // Unit u owns channels 2u and 2u + 1: unit 1 with k = 0 gives c = 2, channel C.
            const size_t c = 2 * u + k;
            p.in[k] = valueOf(raw.in[c]);
            p.regen[k] = valueOf(raw.regen[c]);
        }
        p.speed = valueOf(raw.speed[u]);
        p.depth = valueOf(raw.depth[u]);
        p.output = valueOf(raw.output[u]);
        p.vco = isOn(raw.vco[u]);
        for (size_t k = 0; k < 2; ++k)
            p.lock[k] = isOn(raw.lock[2 * u + k]);
        p.phase = isOn(raw.phase[u]);
        p.inMix = isOn(raw.inMix[u]);
        p.outMix = isOn(raw.outMix[u]);
        // Delay and pitch go to the engine exactly on their grids, computed in double so a
        // float like 123.449997 arrives as 4938 / 40.
        for (size_t k = 0; k < 2; ++k)
        {
            const size_t c = 2 * u + k;
            p.delay[k] = std::round((double) valueOf(raw.delay[c]) * kDelayGridPerMs) / kDelayGridPerMs;
            p.pitch[k] = std::round((double) valueOf(raw.pitch[c]) * kPitchGrid) / kPitchGrid;
        }
    }
    // A choice parameter's raw value is its index held as a float. It is rounded, not truncated,
    // and the clamp keeps the engine within the routings it knows.
    q.routing = juce::jlimit(0, vrxt590::kLastRouting, (int) std::lround(valueOf(raw.routing)));
    q.link = isOn(raw.link);
    q.power = isOn(raw.power);
    q.dual = isOn(raw.dual);
    return q;
}

void VRXT590AudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare(sampleRate);

    // At least one sample, so a host that announces 0 still leaves a usable buffer.
    const int length = juce::jmax(1, maximumExpectedSamplesPerBlock);
    if (monoScratch.getNumChannels() != 1 || monoScratch.getNumSamples() != length)
        monoScratch.setSize(1, length, false, true, true);
    monoScratch.clear();
}

void VRXT590AudioProcessor::releaseResources() {}

void VRXT590AudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto snapshot = readSnapshot();
    const int n = buffer.getNumSamples();

    if (getTotalNumOutputChannels() <= 1)
    {
        // A block longer than announced grows the scratch, so the copy below stays inside it.
        if (n > monoScratch.getNumSamples())
            monoScratch.setSize(1, n, false, false, true);
        float* left = buffer.getWritePointer(0);
        float* right = monoScratch.getWritePointer(0);
        if (n > 0)
            std::copy(left, left + n, right);
        engine.process(left, right, n, snapshot);
        // The average, not the sum, keeps two equal sides at their level: 0.8 and 0.4 give 0.6.
        for (int i = 0; i < n; ++i)
            left[i] = (left[i] + right[i]) * 0.5f;
        return;
    }

    // With a mono input, channel 1 holds no input of its own, so it takes a copy of channel 0
    // before the engine overwrites both.
    if (getTotalNumInputChannels() <= 1 && n > 0)
        buffer.copyFrom(1, 0, buffer, 0, 0, n);

    engine.process(buffer.getWritePointer(0), buffer.getWritePointer(1), n, snapshot);
}
