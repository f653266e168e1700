#pragma once

#include "tools/hosting/Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Loads the built VST3 bundle through the framework's VST3 hosting, as a DAW does.
class HostTest : public ::testing::Test
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    static juce::File bundle() { return juce::File(VRX_PLUGIN_BUNDLE); }

    static vrxhost::LoadedBundle loadBundle(double rate, int block)
    {
        auto loaded = vrxhost::loadVst3Bundle(bundle(), rate, block);
        if (loaded.pluginsFound != 1)
            throw std::runtime_error("bundle did not scan to exactly one plug-in");
        if (loaded.plugin == nullptr)
            throw std::runtime_error(("could not load the plug-in: " + loaded.error).toStdString());
        return loaded;
    }

    static juce::PluginDescription scan() { return loadBundle(kSampleRate, kBlockSize).description; }

    static std::unique_ptr<juce::AudioPluginInstance> load(double rate = kSampleRate, int block = kBlockSize)
    {
        return std::move(loadBundle(rate, block).plugin);
    }

    // The host's parameter list without the framework's own Bypass and Program entries.
    static juce::Array<juce::AudioProcessorParameter*> pluginParameters(juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> result;
        for (auto* param : p.getParameters())
            if (!vrxhost::isHostOwnParameter(*param))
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

    // The plug-in's own saved document, dug out of the host's wrapper around the component state.
    static std::unique_ptr<juce::XmlElement> pluginStateXml(juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock outer;
        p.getStateInformation(outer);
        auto wrapper = juce::AudioProcessor::getXmlFromBinary(outer.getData(), (int) outer.getSize());
        if (wrapper == nullptr || wrapper->getChildByName("IComponent") == nullptr)
            throw std::runtime_error("unexpected host state format");
        juce::MemoryBlock component;
        component.fromBase64Encoding(wrapper->getChildByName("IComponent")->getAllSubText());
        const std::string bytes(static_cast<const char*>(component.getData()), component.getSize());
        const auto start = bytes.find("<VRXT590");
        const auto end = bytes.find("</VRXT590>");
        if (start == std::string::npos || end == std::string::npos)
            throw std::runtime_error("no plug-in document in the component state");
        return juce::parseXML(juce::String::fromUTF8(bytes.data() + start, (int) (end + 10 - start)));
    }

    // Lets the message loop deliver what the plug-in posted (host notifications, timers).
    static void pumpMessages(int milliseconds = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    // Runs the message loop until `holds()` or until `timeoutMs` has passed; says which. What a
    // window does in answer to input comes later on a busy machine, so tests wait for it this way.
    template <typename Condition>
    static bool waitUntil(Condition&& holds, int timeoutMs = 15000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (!holds())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            pumpMessages(20);
        }
        return true;
    }
};

// Host tests that open the editor: run as editor tests, on a display.
class EditorInHost : public HostTest
{
};
