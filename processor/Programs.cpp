#include "processor/PluginProcessor.h"

namespace
{
float switchValue(bool on)
{
    return on ? 1.0f : 0.0f;
}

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

void VRXT590AudioProcessor::setCurrentProgram(int index)
{
    if (!isProgramIndex(index))
        return;

    const auto& preset = factoryPresets()[(size_t) index];
    currentProgram = index;

    for (size_t u = 0; u < 2; ++u)
    {
        const auto& s = preset.unit[u];
        const size_t first = 2 * u;
        for (size_t k = 0; k < 2; ++k)
            setParam(ids::in[first + k], s.in[k]);
        for (size_t k = 0; k < 2; ++k)
            setParam(ids::regen[first + k], s.regen[k]);
        setParam(ids::speed[u], s.speed);
        setParam(ids::depth[u], s.depth);
        setParam(ids::output[u], s.output);
        setParam(ids::vco[u], switchValue(s.vco));
        setParam(ids::inMix[u], switchValue(s.inMix));
        setParam(ids::outMix[u], switchValue(s.outMix));
        setParam(ids::phase[u], switchValue(s.phase));
        for (size_t k = 0; k < 2; ++k)
            setParam(ids::lock[first + k], 0.0f);
        for (size_t k = 0; k < 2; ++k)
            setParam(ids::delay[first + k], (float) s.delay[k]);
        for (size_t k = 0; k < 2; ++k)
            setParam(ids::pitch[first + k], (float) s.pitch[k]);
        if (keypads[u] != nullptr)
            keypads[u]->saveCurrentToStore();
    }

    // Routing is always sent, even unchanged, so every listener hears the program's choice.
    if (auto* routing = parameters.getParameter(ids::routing))
    {
        routing->beginChangeGesture();
        routing->setValueNotifyingHost(routing->convertTo0to1((float) preset.routing));
        routing->endChangeGesture();
    }

    setParam(ids::link, switchValue(preset.link));
    setParam(ids::dual, switchValue(preset.dual));

    // Each value above reached the host as it was set; this moves the host's program display.
    // A program the host chooses itself comes through the VST3 wrapper, which holds those
    // notifications back and has the host re-read every value before its call returns.
    if (constructed)
        updateHostDisplay(ChangeDetails().withProgramChanged(true));
}
