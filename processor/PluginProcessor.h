#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/QuadEngine.h"
#include "keypad/Keypad.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/StateAcceptance.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace vrxt590
{
struct SavedParam;
struct SavedStores;
} // namespace vrxt590

// The host-facing processor: parameters, the quad delay engine, the two keypads, and what the
// saved state carries besides the parameters (program index, editor width, keypad memories).
class VRXT590AudioProcessor : public juce::AudioProcessor, public vrxt590::StateAcceptance
{
public:
    VRXT590AudioProcessor();
    ~VRXT590AudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock; // no double-precision path
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool lastStateAccepted() const noexcept override { return stateAccepted; }
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
    static const std::vector<FactoryPreset>& factoryPresets();

    // The per-block engine settings as the next block will read them; lock-free.
    vrxt590::QuadParams readSnapshot() const;

    // Plain value of a parameter; lock-free, any thread.
    float getParam(const juce::String& id) const;
    // Message thread only: snaps to the parameter's step and tells the host, unless unchanged.
    void setParam(const juce::String& id, float value);
    // The host parameter of `id`, for the host's own menus; nullptr for an unknown ID.
    juce::AudioProcessorParameter* parameterFor(const juce::String& id)
    {
        return parameters.getParameter(id);
    }

    // What the panel reads (message thread): the engine's read-outs, up to one block old, the
    // keypads' display state, and the width the editor last had (0: none yet).
    float getPeak(int channel) const { return engine.getPeak(channel); }
    float getVcoPhase(int unit) const { return engine.getVcoPhase(unit); }
    const vrxs70::Keypad& getKeypad(int unit) const { return *keypads[(size_t) (unit & 1)]; }
    int getEditorWidth() const { return editorWidth; }
    // The engine, read-only: its read-outs and inspection for tools and tests.
    const vrxt590::QuadEngine& getEngine() const { return engine; }

    // What the panel changes (message thread).
    void tickKeypads(double elapsedMs);
    void pressKey(int unit, char key);
    void beginNudge(int unit, int direction);
    void endNudge(int unit);
    void resetKeypads();
    // A knob drag: one host gesture, inside which the value follows the pointer unsnapped.
    void beginGesture(const juce::String& id);
    void setParamInGesture(const juce::String& id, float value);
    void endGesture(const juce::String& id);
    void setEditorWidth(int width) { editorWidth = width; }

private:
    // White-box tests reach the engine's command fields, the keypads and the scratch buffer.
    friend struct ProcessorInternals;

    juce::AudioProcessorValueTreeState parameters;
    vrxt590::QuadEngine engine;
    std::array<std::unique_ptr<vrxs70::Keypad>, 2> keypads;
    int editorWidth = 0;
    juce::AudioBuffer<float> monoScratch;
    int currentProgram = 0;

    vrxs70::KeypadHost makeKeypadHost(int pair);
    void cacheParameterPointers();
    void orderStateLikeTheLayout();
    void applyParameters(const std::vector<vrxt590::SavedParam>& saved);
    void applyStores(const vrxt590::SavedStores& stores);
    void applyProgramValue(const vrxt590::params::Param& row, const juce::String& id, float value);

    // Raw value pointers by table row, looked up once so the audio thread does no string lookups.
    std::array<std::atomic<float>*, vrxt590::params::kCount> raw{};

    bool constructed = false;
    bool stateAccepted = true; // whether the last setStateInformation took its block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590AudioProcessor)
};
