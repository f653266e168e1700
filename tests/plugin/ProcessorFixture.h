#pragma once

#include "processor/PluginProcessor.h"
#include "tests/common/ProcessorInternals.h"

#include <gtest/gtest.h>

// Counts gestures and value notifications per parameter index, as a host would see them.
struct HostRecorder : juce::AudioProcessorListener
{
    int gestures = 0;
    int changes = 0;
    std::vector<int> changedIndices;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        ++changes;
        changedIndices.push_back(index);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }
};

// A processor's saved state, as a host stores it.
inline juce::MemoryBlock savedState(VRXT590AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

inline void restoreState(VRXT590AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), (int) block.getSize());
}

// A processor with the framework's message manager available, as inside a host.
class ProcessorTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<VRXT590AudioProcessor> processor = std::make_unique<VRXT590AudioProcessor>();

    juce::RangedAudioParameter& param(const juce::String& id)
    {
        auto* p = ProcessorInternals::parameters(*processor).getParameter(id);
        if (p == nullptr)
            throw std::runtime_error(("no parameter " + id).toStdString());
        return *p;
    }
};

// Processor tests that open a window or paint the panel: run as editor tests, on a display.
class EditorTest : public ProcessorTest
{
};
