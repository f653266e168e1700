#pragma once

#include "Options.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in as a host sees it: the VST3 bundle loaded through the framework's VST3 hosting,
// so the renderer hears exactly what a DAW plays back.
class PluginSession
{
public:
    static constexpr int kBlockSize = 512;

    // Finds the bundle (`path`, or the usual VST3 folders when empty) and loads it.
    juce::String load(const juce::String& path, double sampleRate, int channels);

    // Applies the program, then each setting, and starts from clean memories.
    juce::String configure(const RenderOptions& options);

    void process(juce::AudioBuffer<float>& block);

    double tailSeconds() const { return instance->getTailLengthSeconds(); }
    juce::AudioPluginInstance& plugin() { return *instance; }

    juce::String listParameters();
    juce::String listPrograms();

private:
    juce::AudioProcessorParameter* findParameter(const juce::String& nameOrId) const;
    juce::String applyProgram(const juce::String& program);
    juce::String applySetting(const RenderOptions::Setting& setting);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    double rate = 48000.0;
    juce::MidiBuffer midi;
};

juce::File findDefaultBundle();
