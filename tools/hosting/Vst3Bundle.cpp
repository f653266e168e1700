// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hosting/Vst3Bundle.h"

namespace vrxhost
{

LoadedBundle loadVst3Bundle(const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadedBundle result;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // The scan opens the bundle and lists its plug-ins; an empty list leaves plugin null and
    // returns early, since found[0] below needs at least one entry.
    format.findAllTypesForFile(found, bundle.getFullPathName());
    result.pluginsFound = found.size();
    if (found.isEmpty())
    {
        result.error = "no VST3 plug-in in " + bundle.getFullPathName();
        return result;
    }

    // Copied, because `found` deletes its descriptions on return.
    result.description = *found[0];
    juce::String error;
    result.plugin = format.createInstanceFromDescription(result.description, sampleRate, blockSize, error);
    if (result.plugin == nullptr)
        result.error = "cannot load " + bundle.getFullPathName() + ": " + error;
    return result;
}

// Compares whole names, case included: "Program" matches, "program" does not.
bool isHostOwnParameter(const juce::AudioProcessorParameter& p)
{
    const auto name = p.getName(100);
    return name == "Bypass" || name == "Program";
}

} // namespace vrxhost
