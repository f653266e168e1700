/*
 * Connects the host's audio callbacks to the engine: each block turns the raw parameter values
 * into one settings record, then the engine rewrites two channels in place. The parameter pointers
 * must be cached before the first block, because the snapshot dereferences them unchecked.
 */
#include "processor/PluginProcessor.h"

#include <cmath>

void VRXT590AudioProcessor::cacheParameterPointers()
{
    for (size_t i = 0; i < raw.size(); ++i)
    {
        raw[i] = parameters.getRawParameterValue(ids::all[i]);
        jassert(raw[i] != nullptr);
    }
}

vrxt590::QuadParams VRXT590AudioProcessor::readSnapshot() const
{
    vrxt590::QuadParams q;
    for (size_t i = 0; i < raw.size(); ++i)
    {
        // Row i describes raw[i] because the cached IDs are in table order.
        const auto& row = vrxt590::params::kTable[i];
        row.place.set(q, vrxt590::params::engineValue(row.kind, raw[i]->load(std::memory_order_relaxed)));
    }
    return q;
}

void VRXT590AudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare(sampleRate);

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
        // A block longer than announced grows the scratch; its old contents can go, as the input
        // overwrites them next.
        if (n > monoScratch.getNumSamples())
            monoScratch.setSize(1, n, false, false, true);
        float* left = buffer.getWritePointer(0);
        float* right = monoScratch.getWritePointer(0);
        if (n > 0)
            std::copy(left, left + n, right);
        engine.process(left, right, n, snapshot);
        // Averaging keeps equal channels at their level: 0.4 and 0.2 give 0.3.
        for (int i = 0; i < n; ++i)
            left[i] = (left[i] + right[i]) * 0.5f;
        return;
    }

    // With mono input, channel 1 holds no input, so it gets a copy of channel 0.
    if (getTotalNumInputChannels() <= 1 && n > 0)
        buffer.copyFrom(1, 0, buffer, 0, 0, n);

    engine.process(buffer.getWritePointer(0), buffer.getWritePointer(1), n, snapshot);
}
