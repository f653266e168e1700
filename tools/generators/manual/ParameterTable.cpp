// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/manual/ParameterTable.h"

#include "editor/Layout.h"
#include "processor/PluginProcessor.h"

#include <map>
#include <sstream>

namespace manualdocs
{
namespace
{
namespace L = vrxt590::layout;

// Builds a Markdown table of the processor's parameters and splices it into, or reads it out of,
// the text of a manual. The legend functions turn layout rows into panel wording, and
// panelControls keys that wording by parameter ID. parameterTable then walks the processor's list
// and looks each ID up there. Both manual functions rely on tableSpan, so they agree on which
// characters count as the table. The begin marker is only a prefix, which leaves the rest of its
// line free for other text.
constexpr const char* kBeginMarker = "<!-- parameters: begin";
constexpr const char* kEndMarker = "<!-- parameters: end -->";

const char* const kRackNames[2] = {"upper rack", "lower rack"};

// The panel's legend for each knob row within a rack (rows 7u + k, Layout.h), with the rack's
// first and second channel letters filled in.
std::string knobLegend(int row)
{
    // Tested before the division by 7, which would otherwise treat this knob as part of a rack.
    if (row == L::routingKnob)
        return "routing";
    // Row 9, for example, gives u = 1 and k = 2; the first letter is 'A' + 2, so the legend is
    // "feedback C".
    const int u = row / 7;
    const std::string first(1, (char) ('A' + 2 * u)), second(1, (char) ('B' + 2 * u));
    const std::string rack = kRackNames[u];
    switch (row % 7)
    {
    case 0:
        return "input " + first;
    case 1:
        return "input " + second;
    case 2:
        return "feedback " + first;
    case 3:
        return "feedback " + second;
    case 4:
        return "vco speed, " + rack;
    case 5:
        return "vco depth, " + rack;
    default:
        return "output, " + rack;
    }
}

// The legend of each switch row (rows 5u + k, then the four at the right of the panel), with the
// lever position that the parameter's "on" stands for.
std::string switchLegend(int row)
{
    switch (row)
    {
    case L::powerSwitch:
        return "power on / off (on: on)";
    case L::linkSwitch:
        return "vco sync / free (on: sync)";
    case L::dualSwitch:
        return "mode quad / dual (on: dual)";
    default:
        break;
    }
    // Only rows 0 to 9 may get this far, because kRackNames has two entries. Row 8 gives u = 1 and
    // k = 3, hence 'B' + 2 and "D norm / lock in (on: lock in)".
    const int u = row / 5;
    const std::string rack = kRackNames[u];
    switch (row % 5)
    {
    case 0:
        return "in sep. / mix, " + rack + " (on: mix)";
    case 1:
        return "out sep. / mix, " + rack + " (on: mix)";
    case 2:
        return std::string(1, (char) ('A' + 2 * u)) + " norm / lock in (on: lock in)";
    case 3:
        return std::string(1, (char) ('B' + 2 * u)) + " norm / lock in (on: lock in)";
    default:
        return "clock xtal / vco, " + rack + " (on: vco)";
    }
}

// Parameter ID to the panel control that drives it.
std::map<juce::String, std::string> panelControls()
{
    std::map<juce::String, std::string> controls;
    for (int k = 0; k < L::numKnobs; ++k)
        controls[L::knobId(k)] = knobLegend(k);
    // A switch with a null ID has no parameter to describe, so it is skipped before its legend is
    // asked for.
    for (int i = 0; i < L::numSwitches; ++i)
        if (const auto* id = L::switchId(i))
            controls[*id] = switchLegend(i);
    return controls;
}

// Numbers as a musician writes them: no trailing zeros, no lone point.
std::string plain(double v)
{
    // Three decimals also hide the noise of floats widened to double: 0.1f becomes "0.100", then
    // "0.1". For 20, "20.000" is cut to "20." and then loses its point.
    std::string s = juce::String(v, 3).toStdString();
    if (s.find('.') != std::string::npos)
    {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string rangeText(juce::RangedAudioParameter& p)
{
    // Choices and switches are ranged parameters too, so they must be recognised before the
    // numeric wording is used.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(&p))
        return choice->choices.joinIntoString(", ").toStdString();
    if (dynamic_cast<juce::AudioParameterBool*>(&p) != nullptr)
        return "off, on";
    const auto& range = p.getNormalisableRange();
    std::string unit = p.getLabel().toStdString();
    if (!unit.empty())
        unit = " " + unit;
    return plain(range.start) + " to " + plain(range.end) + unit + ", in steps of " + plain(range.interval) +
           unit;
}

std::string defaultText(juce::RangedAudioParameter& p)
{
    // The stored default is normalised to 0..1 and is converted to real units here. getText below
    // expects the normalised value, so it gets the unconverted one.
    const float value = p.convertFrom0to1(p.getDefaultValue());
    if (dynamic_cast<juce::AudioParameterBool*>(&p) != nullptr)
        return value > 0.5f ? "on" : "off";
    if (dynamic_cast<juce::AudioParameterChoice*>(&p) != nullptr)
        return p.getText(p.getDefaultValue(), 0).toStdString();
    const std::string unit = p.getLabel().isEmpty() ? "" : " " + p.getLabel().toStdString();
    return plain(value) + unit;
}
} // namespace

std::string parameterTable(VRXT590AudioProcessor& processor)
{
    const auto controls = panelControls();
    std::ostringstream md;
    md << "| Host name | ID | Range | Default | On the panel |\n"
       << "|---|---|---|---|---|\n";
    for (auto* parameter : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(parameter);
        if (p == nullptr)
            continue;
        // A control found in the layout wins; the ID prefixes "delay" and "pitch" matter only for
        // parameters with no knob or switch.
        const auto control = controls.find(p->getParameterID());
        md << "| " << p->getName(100) << " | `" << p->getParameterID() << "` | " << rangeText(*p) << " | "
           << defaultText(*p) << " | "
           << (control != controls.end() ? control->second
               : p->getParameterID().startsWith("delay") || p->getParameterID().startsWith("pitch")
                   ? "keypad"
                   : "host only")
           << " |\n";
    }
    return md.str();
}

namespace
{
// Where the table between the markers begins and ends in `manual`.
std::optional<std::pair<size_t, size_t>> tableSpan(const std::string& manual)
{
    const auto begin = manual.find(kBeginMarker);
    if (begin == std::string::npos)
        return std::nullopt;
    const auto afterBegin = manual.find('\n', begin);
    const auto end = manual.find(kEndMarker, begin);
    // An end marker on the begin marker's own line is refused, since no table line could lie
    // between them.
    if (afterBegin == std::string::npos || end == std::string::npos || end < afterBegin)
        return std::nullopt;
    // The span starts after the begin line's newline and stops just before the end marker, so both
    // markers survive a replacement and the next run finds them again. With the newline at 140 and
    // the end marker at 900, it covers 141 to 899.
    return std::make_pair(afterBegin + 1, end);
}
} // namespace

std::optional<std::string> withParameterTable(const std::string& manual, const std::string& table)
{
    const auto span = tableSpan(manual);
    if (!span)
        return std::nullopt;
    return manual.substr(0, span->first) + table + manual.substr(span->second);
}

std::optional<std::string> parameterTableIn(const std::string& manual)
{
    const auto span = tableSpan(manual);
    if (!span)
        return std::nullopt;
    return manual.substr(span->first, span->second - span->first);
}

} // namespace manualdocs
