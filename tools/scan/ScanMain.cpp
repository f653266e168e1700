// Prints what a VST3 host sees of a plug-in bundle: identity, buses, programs and parameters.
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vrx_scan <bundle.vst3>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, juce::String::fromUTF8(argv[1]));
    if (found.isEmpty())
    {
        std::cerr << "no VST3 plug-in found in " << argv[1] << "\n";
        return 1;
    }

    for (auto* d : found)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription(*d, 48000.0, 512, error);
        std::cout << "Name:       " << d->name << "\n"
                  << "Vendor:     " << d->manufacturerName << "\n"
                  << "Version:    " << d->version << "\n"
                  << "Category:   " << d->category << "\n"
                  << "Channels:   " << d->numInputChannels << " in, " << d->numOutputChannels << " out\n";
        if (instance == nullptr)
        {
            std::cerr << "could not instantiate: " << error << "\n";
            return 1;
        }
        int own = 0;
        for (auto* p : instance->getParameters())
            if (p->getName(100) != "Bypass" && p->getName(100) != "Program")
                ++own;
        std::cout << "Parameters: " << own << " (host list: " << instance->getParameters().size() << ")\n"
                  << "Programs:   " << instance->getNumPrograms() << ", current \""
                  << instance->getProgramName(instance->getCurrentProgram()) << "\"\n"
                  << "Tail:       " << instance->getTailLengthSeconds() << " s\n";
    }
    return 0;
}
