// A minimal VST3 host for measuring what an idle plug-in costs: it loads the bundle, prepares it,
// optionally shows its editor in a window, and then only runs its message loop, processing no
// audio, for the given number of seconds. Measure it from outside (idle-wakeups.sh).
// Usage: vrx-idle-host BUNDLE SECONDS [--editor]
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
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, argv[1]);
    juce::String error;
    auto plugin =
        found.isEmpty() ? nullptr : format.createInstanceFromDescription(*found[0], 48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::cerr << "could not load " << argv[1] << ": " << error << "\n";
        return 1;
    }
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
