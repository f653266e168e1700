// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a VST3 bundle the way a DAW does: the framework's VST3 hosting scans the bundle, then
// creates an instance of the first plug-in it found. vrx-render, vrx_scan, the panel picture and
// the test host all load the plug-in through this one function.
namespace vrxhost
{

struct LoadedBundle
{
    std::unique_ptr<juce::AudioPluginInstance> plugin; // null when loading failed
    juce::PluginDescription description;               // of the loaded plug-in
    int pluginsFound = 0;                              // plug-ins the scan found in the bundle
    juce::String error;                                // one line, when plugin is null
};

LoadedBundle loadVst3Bundle(const juce::File& bundle, double sampleRate, int blockSize);

// The framework's own entries in a host's parameter list ("Bypass", and "Program" for a plug-in
// with more than one program), which are none of the plug-in's parameters.
bool isHostOwnParameter(const juce::AudioProcessorParameter& p);

} // namespace vrxhost
