// A minimal VST3 host for measuring what an idle plug-in costs: it loads the bundle, prepares it,
// optionally shows its editor in a window, and then only runs its message loop, processing no
// audio, for the given number of seconds. Measure it from outside (idle-wakeups.sh).
// Usage: vrx-idle-host BUNDLE SECONDS [--editor]
#include "tools/hosting/Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: vrx-idle-host BUNDLE SECONDS [--editor]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto loaded = vrxhost::loadVst3Bundle(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])), 48000.0, 512);
    if (loaded.plugin == nullptr)
    {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    auto& plugin = loaded.plugin;
    plugin->prepareToPlay(48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
    if (argc > 3 && juce::String(argv[3]) == "--editor")
    {
        editor.reset(plugin->createEditorIfNeeded());
        window = std::make_unique<juce::DocumentWindow>("VRX T590", juce::Colours::darkgrey, 0);
        window->setContentNonOwned(editor.get(), true);
        window->setVisible(true);
    }
    std::cout << "idle" << std::endl;
    // The blocking loop: it wakes only for messages, so what wakes is the plug-in.
    juce::Timer::callAfterDelay(std::atoi(argv[2]) * 1000,
                                [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
    window.reset();
    editor.reset();
    plugin->releaseResources();
    return 0;
}
