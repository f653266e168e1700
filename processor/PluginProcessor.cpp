/*
 * Constructs the processor and answers the host's basic questions about channels, MIDI, tail and
 * editor. The parameter tree is the shared store: the constructor puts it in host order, getParam
 * reads its raw values, and setParam writes through the host parameter so that the host hears of
 * the change. The constructor's steps depend on one another, since loading the starting program
 * uses both the parameters and the keypads.
 */
#include "processor/PluginProcessor.h"
#include "processor/StateVocabulary.h"

namespace
{
// Longest delay plus a full-feedback decay: a constant, whatever the settings.
constexpr double kTailSeconds = 52.0;
} // namespace

VRXT590AudioProcessor::VRXT590AudioProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, vrxt590::stateNames::kRoot.data(), createLayout())
{
    cacheParameterPointers();
    orderStateLikeTheLayout();

    // The keypads must exist before a program is loaded: setCurrentProgram saves each unit's new
    // values into its keypad and passes over one that is still null.
    for (int k = 0; k < 2; ++k)
    {
        keypads[(size_t) k] = std::make_unique<vrxs70::Keypad>(makeKeypadHost(k));
        keypads[(size_t) k]->upperPair = (k == 1);
    }

    if (factoryPresets().size() > 1)
        setCurrentProgram(1);
    // Set last, so the program loaded above does not call updateHostDisplay while the object is
    // still being built.
    constructed = true;
}

VRXT590AudioProcessor::~VRXT590AudioProcessor() = default;

// The parameter tree creates its PARAM children in ID order; saved states list them in the
// order the host lists the parameters.
void VRXT590AudioProcessor::orderStateLikeTheLayout()
{
    auto& state = parameters.state;
    int position = 0;
    for (auto* param : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param))
        {
            // indexOf gives -1 when the tree has no child for this ID; such a parameter takes up
            // no position, so those found stay packed at the front.
            const int index = state.indexOf(state.getChildWithProperty("id", ranged->getParameterID()));
            if (index >= 0)
                state.moveChild(index, position++, nullptr);
        }
}

const juce::String VRXT590AudioProcessor::getName() const
{
    return "VRX T590";
}

double VRXT590AudioProcessor::getTailLengthSeconds() const
{
    return kTailSeconds;
}

bool VRXT590AudioProcessor::acceptsMidi() const
{
    return false;
}

bool VRXT590AudioProcessor::producesMidi() const
{
    return false;
}

bool VRXT590AudioProcessor::hasEditor() const
{
    return true;
}

bool VRXT590AudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (out != mono && out != stereo)
        return false;
    if (in != mono && in != stereo)
        return false;
    return !(in == stereo && out == mono);
}

float VRXT590AudioProcessor::getParam(const juce::String& id) const
{
    if (auto* value = parameters.getRawParameterValue(id))
        return value->load(std::memory_order_relaxed);
    return 0.0f;
}

void VRXT590AudioProcessor::setParam(const juce::String& id, float value)
{
    auto* param = parameters.getParameter(id);
    if (param == nullptr || !std::isfinite(value))
        return;

    const auto& range = param->getNormalisableRange();
    // Snapping comes before the comparison: with a step of 1 and a current value of 5, a request
    // for 5.3 becomes 5 and no gesture is sent.
    const float normalised = range.convertTo0to1(range.snapToLegalValue(value));
    if (std::abs(normalised - param->getValue()) < 1.0e-7f)
        return;

    param->beginChangeGesture();
    param->setValueNotifyingHost(normalised);
    param->endChangeGesture();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VRXT590AudioProcessor();
}
