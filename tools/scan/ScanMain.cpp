// Prints what a VST3 host sees of a plug-in bundle: identity, buses, programs and parameters.
#include "tools/hosting/Vst3Bundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

// Loads the one bundle named on the command line and reports in two stages: identity from its
// description, then counts from the live instance. The report goes to stdout and errors to stderr;
// the exit code is 2 for a wrong argument count, 1 for a failed load, 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vrx_scan <bundle.vst3>\n";
        return 2;
    }

    // Declared before `loaded`, so it is destroyed after it: the plug-in instance must be gone
    // before JUCE shuts down.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // getChildFile returns an absolute path unchanged, so relative and absolute arguments both
    // work.
    const auto loaded = vrxhost::loadVst3Bundle(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1])), 48000.0, 512);
    if (loaded.pluginsFound == 0)
    {
        std::cerr << loaded.error << "\n";
        return 1;
    }

    const auto& d = loaded.description;
    std::cout << "Name:       " << d.name << "\n"
              << "Vendor:     " << d.manufacturerName << "\n"
              << "Version:    " << d.version << "\n"
              << "Category:   " << d.category << "\n"
              << "Channels:   " << d.numInputChannels << " in, " << d.numOutputChannels << " out\n";
    // A plug-in can be found yet not instantiated; its identity is then already printed, but the
    // exit code is still 1.
    if (loaded.plugin == nullptr)
    {
        std::cerr << loaded.error << "\n";
        return 1;
    }
    auto& instance = *loaded.plugin;
    int own = 0;
    for (auto* p : instance.getParameters())
        if (!vrxhost::isHostOwnParameter(*p))
            ++own;
    std::cout << "Parameters: " << own << " (host list: " << instance.getParameters().size() << ")\n"
              << "Programs:   " << instance.getNumPrograms() << ", current \""
              << instance.getProgramName(instance.getCurrentProgram()) << "\"\n"
              << "Tail:       " << instance.getTailLengthSeconds() << " s\n";
    return 0;
}
