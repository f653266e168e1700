/*
 * Builds the full parameter list that the constructor hands to the parameter tree. Small helpers
 * make the knobs and switches, while delay, pitch and routing are built in place because they need
 * their own ranges or text. The order of the calls is the order in which the host lists the
 * parameters, and orderStateLikeTheLayout sorts the saved state by it, so inserting an entry in
 * the middle shifts all that follow.
 */
#include "engine/Controls.h"
#include "processor/PluginProcessor.h"

namespace
{
namespace ctl = vrxt590; // the ranges, grids and defaults every layer shares

// JUCE's version hint, which Audio Unit builds use to keep parameter order stable; a parameter
// added later should carry a higher number.
constexpr int kParamVersion = 1;
// Puts 500 ms at the middle of the normalised range of 0 to 26000 ms: log 0.5 / log(500 / 26000),
// kept as the literal the host has always mapped with (the framework's own float arithmetic gives
// a neighbouring value). A new delay range needs a new skew.
constexpr float kDelaySkew = 0.17542506f;
static_assert(vrxt590::kDelayMaxMs == 26000.0, "the skew belongs to the 26000 ms range");

const char* const kChannelLetters[4]{"A", "B", "C", "D"};
const char* const kUnitSuffix[2]{" (A/B)", " (C/D)"};
const char* const kUnitFirstLetter[2]{"A", "C"};

using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// The text function affects only what is displayed, with one decimal; the range does the stepping.
void addKnob(Params& list, const juce::String& id, const juce::String& name, float defaultValue)
{
    auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction(
        [](float v, int) { return juce::String(v, 1); });
    list.push_back(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{id, kParamVersion}, name,
        juce::NormalisableRange<float>(0.0f, ctl::kKnobMax, ctl::kKnobStep), defaultValue, attributes));
}

void addSwitch(Params& list, const juce::String& id, const juce::String& name, bool defaultValue)
{
    list.push_back(
        std::make_unique<juce::AudioParameterBool>(juce::ParameterID{id, kParamVersion}, name, defaultValue));
}

juce::String channelName(int c, const char* what)
{
    // Starting from a juce::String makes each + join text, since two plain char pointers cannot be
    // added. Index 1 with " Input" gives "Ch.B Input".
    return juce::String("Ch.") + kChannelLetters[c] + what;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VRXT590AudioProcessor::createLayout()
{
    Params list;

    for (int c = 0; c < 4; ++c)
        addKnob(list, ids::in[c], channelName(c, " Input"), ctl::kDefaultLevel);
    for (int c = 0; c < 4; ++c)
        addKnob(list, ids::regen[c], channelName(c, " Feedback"), ctl::kDefaultRegen);

    // For u = 1 the names end in " (C/D)", except the phase switch: it inverts only the unit's
    // first channel, so it is called "Ch.C Phase Invert".
    for (int u = 0; u < 2; ++u)
    {
        const juce::String suffix = kUnitSuffix[u];
        addKnob(list, ids::speed[u], "VCO Speed" + suffix, ctl::kDefaultSpeed);
        addKnob(list, ids::depth[u], "VCO Depth" + suffix, ctl::kDefaultDepth);
        addKnob(list, ids::output[u], "Output" + suffix, ctl::kDefaultLevel);
        addSwitch(list, ids::vco[u], "Xtal/VCO" + suffix, false);
        addSwitch(list, ids::phase[u], juce::String("Ch.") + kUnitFirstLetter[u] + " Phase Invert", false);
        addSwitch(list, ids::inMix[u], "In Sep/Mix" + suffix, false);
        addSwitch(list, ids::outMix[u], "Out Sep/Mix" + suffix, false);
    }

    for (int c = 0; c < 4; ++c)
        addSwitch(list, ids::lock[c], channelName(c, " Lock In"), false);

    // Three decimals show a delay on the engine's grid of 40 steps per ms in full, as one step is
    // 0.025 ms.
    const auto delayAttributes =
        juce::AudioParameterFloatAttributes().withLabel("ms").withStringFromValueFunction(
            [](float v, int) { return juce::String(v, 3); });
    // The limits are cast to float because the parameter stores floats; readSnapshot rounds the
    // value back to the exact grid in double.
    for (int c = 0; c < 4; ++c)
        list.push_back(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{ids::delay[c], kParamVersion}, channelName(c, " Delay"),
            juce::NormalisableRange<float>(0.0f, (float) ctl::kDelayMaxMs, (float) ctl::kDelayStepMs,
                                           kDelaySkew),
            (float) ctl::kDefaultDelayMs, delayAttributes));

    const auto pitchAttributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction(
        [](float v, int) { return juce::String(v, 3); });
    for (int c = 0; c < 4; ++c)
        list.push_back(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID{ids::pitch[c], kParamVersion}, channelName(c, " Pitch Ratio"),
            juce::NormalisableRange<float>((float) ctl::kPitchMin, (float) ctl::kPitchMax,
                                           (float) ctl::kPitchStep),
            (float) ctl::kDefaultPitch, pitchAttributes));

    // The position in this list is the value that factory programs store and readSnapshot passes
    // to the engine, so "cross" must stay at 2. Reordering the names would change the routing of
    // existing programs.
    list.push_back(std::make_unique<juce::AudioParameterChoice>(
        juce::ParameterID{ids::routing, kParamVersion}, "Routing",
        juce::StringArray{"par", "series", "cross", "ping"}, ctl::kDefaultRouting));
    addSwitch(list, ids::link, "VCO Link (sync)", ctl::kDefaultLink);
    addSwitch(list, ids::power, "Power", ctl::kDefaultPower);
    addSwitch(list, ids::dual, "Quad/Dual (single rack)", false);

    // The layout takes over the parameters from the list, which is left with empty pointers.
    return {list.begin(), list.end()};
}
