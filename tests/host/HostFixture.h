#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Loads the built VST3 bundle through the framework's VST3 hosting, as a DAW does.
class HostTest : public ::testing::Test
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    static juce::File bundle() { return juce::File(VRX_PLUGIN_BUNDLE); }

    static juce::PluginDescription scan()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile(found, bundle().getFullPathName());
        if (found.size() != 1)
            throw std::runtime_error("bundle did not scan to exactly one plug-in");
        return *found[0];
    }

    static std::unique_ptr<juce::AudioPluginInstance> load(double rate = kSampleRate, int block = kBlockSize)
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription(scan(), rate, block, error);
        if (instance == nullptr)
            throw std::runtime_error(("could not load the plug-in: " + error).toStdString());
        return instance;
    }

    // The host's parameter list without the framework's own Bypass and Program entries.
    static juce::Array<juce::AudioProcessorParameter*> pluginParameters(juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> result;
        for (auto* param : p.getParameters())
            if (param->getName(100) != "Bypass" && param->getName(100) != "Program")
                result.add(param);
        return result;
    }

    static juce::AudioProcessorParameter* parameterNamed(juce::AudioPluginInstance& p,
                                                         const juce::String& name)
    {
        for (auto* param : p.getParameters())
            if (param->getName(100) == name)
                return param;
        return nullptr;
    }

    // Lets the message loop deliver what the plug-in posted (host notifications, timers).
    static void pumpMessages(int milliseconds = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }
};
