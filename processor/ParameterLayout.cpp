/*
 * Builds the host's parameter list from the parameter table, one parameter per row and in row
 * order. Switches and the routing choice become the framework's own types, while levels, delays
 * and pitches share one float path whose range, label and text come from their kind.
 */
#include "processor/DecimalText.h"
#include "processor/PluginProcessor.h"

#include <limits>

namespace
{
namespace params = vrxt590::params;

// JUCE stores this version hint with each parameter ID; all rows share it.
constexpr int kParamVersion = 1;

std::unique_ptr<juce::RangedAudioParameter> makeParameter(const params::Param& row)
{
    const juce::ParameterID id{row.id, kParamVersion};
    const double defaultValue = params::defaultOf(row);
    switch (row.kind)
    {
    case params::Kind::kSwitch:
        return std::make_unique<juce::AudioParameterBool>(id, row.name, defaultValue > 0.5);
    case params::Kind::kRouting:
        return std::make_unique<juce::AudioParameterChoice>(
            id, row.name, juce::StringArray(params::kRoutingNames, (int) std::size(params::kRoutingNames)),
            (int) defaultValue);
    case params::Kind::kLevel:
    case params::Kind::kDelay:
    case params::Kind::kPitch:
        break;
    }
    // Only the three float kinds get here, so the lookup cannot return null.
    const auto& kind = *params::floatKind(row.kind);
    const int decimals = kind.decimals;
    // The text functions outlive this call, so they capture their own copies of the label and the
    // decimals.
    const juce::String label = kind.label;
    auto attributes =
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction([decimals](float v, int) { return juce::String(v, decimals); })
            .withValueFromStringFunction(
                [label](const juce::String& typed)
                {
                    // A number, optionally followed by this kind's unit; any other text is no value
                    // (NaN), which every way in refuses.
                    auto text = typed.trim();
                    // For a delay, "12.5 MS" becomes "12.5", and a bare "12.5" passes unchanged;
                    // "12 s" keeps its suffix, fails to parse and gives NaN.
                    if (label.isNotEmpty() && text.endsWithIgnoreCase(label))
                        text = text.dropLastCharacters(label.length()).trimEnd();
                    double value = 0.0;
                    return vrxt590::parseDecimal(text.toStdString(), value)
                               ? (float) value
                               : std::numeric_limits<float>::quiet_NaN();
                });
    if (*kind.label != '\0')
        attributes = attributes.withLabel(kind.label);
    return std::make_unique<juce::AudioParameterFloat>(
        id, row.name, juce::NormalisableRange<float>(kind.start, kind.end, kind.step, kind.skew),
        (float) defaultValue, attributes);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VRXT590AudioProcessor::createLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;
    // The order of the rows is the order in which the host sees the parameters.
    for (const auto& row : params::kTable)
        list.push_back(makeParameter(row));
    return {list.begin(), list.end()};
}
