#include "processor/PluginProcessor.h"

namespace
{
bool isProgramIndex(int index)
{
    return (unsigned) index < (unsigned) VRXT590AudioProcessor::factoryPresets().size();
}
} // namespace

const std::vector<FactoryPreset>& VRXT590AudioProcessor::factoryPresets()
{
    return factoryPresetTable();
}

int VRXT590AudioProcessor::getNumPrograms()
{
    return (int) factoryPresets().size();
}

int VRXT590AudioProcessor::getCurrentProgram()
{
    return currentProgram;
}

const juce::String VRXT590AudioProcessor::getProgramName(int index)
{
    return isProgramIndex(index) ? juce::String(factoryPresets()[(size_t) index].name) : juce::String();
}

void VRXT590AudioProcessor::changeProgramName(int, const juce::String&) {}

void VRXT590AudioProcessor::applyProgramValue(const vrxt590::params::Param& row, const juce::String& id,
                                              float value)
{
    // A choice is always sent, even unchanged, so every listener hears the program's routing.
    if (row.kind == vrxt590::params::Kind::kRouting)
    {
        if (auto* param = parameters.getParameter(id))
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost(param->convertTo0to1(value));
            param->endChangeGesture();
        }
        return;
    }
    setParam(id, value);
}

void VRXT590AudioProcessor::setCurrentProgram(int index)
{
    if (!isProgramIndex(index))
        return;

    const auto& settings = factoryPresets()[(size_t) index].settings;
    currentProgram = index;

    // Unit by unit, so that each keypad saves its unit's new delays and pitches as the parameters
    // snapped them; then the engine's own settings.
    for (const int unit : {0, 1, vrxt590::params::kGlobal})
    {
        for (size_t i = 0; i < std::size(vrxt590::params::kTable); ++i)
        {
            const auto& row = vrxt590::params::kTable[i];
            if (row.inPrograms && row.place.unit == unit)
                applyProgramValue(row, ids::all[i], (float) row.place.get(settings));
        }
        if (unit != vrxt590::params::kGlobal && keypads[(size_t) unit] != nullptr)
            keypads[(size_t) unit]->saveCurrentToStore();
    }

    // Each value above reached the host as it was set; this moves the host's program display.
    // A program the host chooses itself comes through the VST3 wrapper, which holds those
    // notifications back and has the host re-read every value before its call returns.
    if (constructed)
        updateHostDisplay(ChangeDetails().withProgramChanged(true));
}
