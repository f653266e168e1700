#pragma once

#include "processor/PluginProcessor.h"

// What white-box tests reach inside the processor and neither the host nor the panel can: the
// engine's command fields and read-outs to set up a case, the keypads to play and inspect, the
// parameter tree, the scratch buffer and the saved-state fields.
struct ProcessorInternals
{
    static vrxt590::QuadEngine& engine(VRXT590AudioProcessor& p) { return p.engine; }
    template <typename Index>
    static vrxs70::Keypad& keypad(VRXT590AudioProcessor& p, Index unit)
    {
        return *p.keypads[(size_t) unit];
    }
    static juce::AudioProcessorValueTreeState& parameters(VRXT590AudioProcessor& p) { return p.parameters; }
    static const juce::AudioBuffer<float>& monoScratch(VRXT590AudioProcessor& p) { return p.monoScratch; }
    static int& currentProgram(VRXT590AudioProcessor& p) { return p.currentProgram; }
    static int& editorWidth(VRXT590AudioProcessor& p) { return p.editorWidth; }
};
