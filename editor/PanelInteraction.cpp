// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Panel.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
namespace layout = vrxt590::layout;

// Value change per pixel of vertical drag at scale 1, before the halving that maps layout units
// (two pixels of the photograph) onto the window.
constexpr float kKnobSens = 0.03f;
constexpr float kKnobFineSens = 0.006f;
constexpr float kRoutingSens = 0.009f;
constexpr float kRoutingFineSens = 0.0018f;

constexpr float kWheelStep = 0.1f;
constexpr float kWheelFineStep = 0.02f;
constexpr float kRoutingWheelStep = 1.0f;

bool isOn(float plain)
{
    return plain > 0.5f;
}

float knobHitRadius(int row)
{
    return row == layout::routingKnob ? layout::knobHitRadius * layout::routingKnobScale
                                      : layout::knobHitRadius;
}

// The first knob whose centre lies closer than its hit radius; -1 for none.
int knobAt(juce::Point<float> p)
{
    for (int k = 0; k < layout::numKnobs; ++k)
    {
        const float dx = p.x - layout::knobs[(size_t) k].x;
        const float dy = p.y - layout::knobs[(size_t) k].y;
        const float r = knobHitRadius(k);
        if (dx * dx + dy * dy < r * r)
            return k;
    }
    return -1;
}

int switchAt(juce::Point<float> p)
{
    constexpr float r = layout::switchHitRadius;
    for (int i = 0; i < layout::numSwitches; ++i)
    {
        const float dx = p.x - layout::switches[(size_t) i].x;
        const float dy = p.y - layout::switches[(size_t) i].y;
        if (dx * dx + dy * dy < r * r)
            return i;
    }
    return -1;
}

// A knob's range and default are its parameter's.
const vrxt590::params::Param& knobParameter(int row)
{
    return vrxt590::params::kTable[layout::knobParameterRow[(size_t) row]];
}

float knobMax(int row)
{
    const auto& param = knobParameter(row);
    if (const auto* kind = vrxt590::params::floatKind(param.kind))
        return kind->end;
    return (float) vrxt590::kLastRouting;
}

float knobDefault(int row)
{
    return (float) vrxt590::params::defaultOf(knobParameter(row));
}

// Closes the host gesture opened when the held knob was grabbed.
void endKnobGesture(VRXT590AudioProcessor& processor, int& dragKnob)
{
    if (dragKnob >= 0)
        processor.endGesture(layout::knobId(dragKnob));
    dragKnob = -1;
}

// A right-click (or a Ctrl-click) asks for the host's menu: automation, MIDI learn and the like.
bool isContextClick(const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || e.mods.isCtrlDown();
}
} // namespace

void VRXT590Panel::showHostMenu(juce::Point<float> p)
{
    const juce::String* id = nullptr;
    if (const int k = knobAt(p); k >= 0)
        id = &layout::knobId(k);
    else if (const int i = switchAt(p); i >= 0)
        id = layout::switchId(i);
    auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    auto* context = editor != nullptr ? editor->getHostContext() : nullptr;
    auto* param = id != nullptr ? processor.parameterFor(*id) : nullptr;
    if (context == nullptr || param == nullptr)
        return;
    if (const auto menu = context->getContextMenuForParameter(param))
        menu->showNativeMenu(editor->getMouseXYRelative());
}

void VRXT590Panel::mouseDown(const juce::MouseEvent& e)
{
    const float s = scale();
    if (s <= 0.0f)
        return;
    const auto p = e.position / s;
    const bool powerOn = isOn(processor.getParam(ids::power));

    // It never moves a control or presses a key.
    if (isContextClick(e))
    {
        showHostMenu(p);
        return;
    }

    // A second pointer taking over must not leave the first one's gesture open in the host.
    endKnobGesture(processor, dragKnob);

    if (const int k = knobAt(p); k >= 0)
    {
        dragKnob = k;
        dragStartValue = processor.getParam(layout::knobId(k));
        dragStartY = e.position.y;
        processor.beginGesture(layout::knobId(k));
        return;
    }

    if (const int i = switchAt(p); i >= 0)
    {
        if (const auto* id = layout::switchId(i))
        {
            processor.setParam(*id, isOn(processor.getParam(*id)) ? 0.0f : 1.0f);
        }
        else
        {
            resetPressed = true;
            if (powerOn)
                processor.resetKeypads();
        }
        timerCallback();
        return;
    }

    // With the power off only the knobs and switches respond.
    if (!powerOn)
        return;

    const int arrow = layout::programDownHit.contains(p.x, p.y) ? -1
                      : layout::programUpHit.contains(p.x, p.y) ? 1
                                                                : 0;
    if (arrow != 0)
    {
        pressedArrow = arrow;
        const int n = processor.getNumPrograms();
        if (n > 0)
            processor.setCurrentProgram((processor.getCurrentProgram() + arrow + n) % n);
        timerCallback();
        return;
    }

    if (layout::programNameHit.contains(p.x, p.y))
    {
        showProgramMenu();
        return;
    }

    // In dual mode the lower keypad and its nudge buttons are dead and show nothing pressed.
    const bool dual = isOn(processor.getParam(ids::dual));
    for (int row = 0; row < layout::numKeys; ++row)
    {
        if (!layout::keys[(size_t) row].expanded(layout::keyHitMargin).contains(p.x, p.y))
            continue;
        const int q = row / layout::keysPerPad;
        if (dual && q == 1)
        {
            pressedKey = -1;
            return;
        }
        pressedKey = row;
        processor.pressKey(q, layout::keyOrder[row % layout::keysPerPad]);
        timerCallback();
        return;
    }

    pressedKey = -1;
    for (int row = 0; row < (int) layout::nudge.size(); ++row)
    {
        if (!layout::nudge[(size_t) row].expanded(layout::nudgeHitMargin).contains(p.x, p.y))
            continue;
        const int u = row / 2;
        const int direction = row % 2 == 0 ? -1 : 1;
        if (dual && u == 1)
        {
            pressedNudge = 0;
            return;
        }
        pressedNudge = direction * (u + 1);
        processor.beginNudge(u, direction);
        timerCallback();
        return;
    }

    pressedNudge = 0;
}

void VRXT590Panel::mouseDrag(const juce::MouseEvent& e)
{
    const float s = scale();
    if (dragKnob < 0 || s <= 0.0f)
        return;

    const bool routing = dragKnob == layout::routingKnob;
    const bool fine = e.mods.isShiftDown();
    const float sens =
        routing ? (fine ? kRoutingFineSens : kRoutingSens) : (fine ? kKnobFineSens : kKnobSens);

    // Divided by the scale so a knob travels the same distance on the photograph at every size.
    float v = dragStartValue + (dragStartY - e.position.y) * sens / s * 0.5f;
    if (routing)
        v = std::round(v);
    v = juce::jlimit(0.0f, knobMax(dragKnob), v);

    // The gesture opened at mouse down stays open until mouse up.
    processor.setParamInGesture(layout::knobId(dragKnob), v);
}

void VRXT590Panel::mouseUp(const juce::MouseEvent&)
{
    endKnobGesture(processor, dragKnob);
    if (pressedNudge != 0)
        processor.endNudge(std::abs(pressedNudge) - 1);
    resetPressed = false;
    pressedArrow = 0;
    pressedKey = -1;
    pressedNudge = 0;
    timerCallback();
}

void VRXT590Panel::mouseDoubleClick(const juce::MouseEvent& e)
{
    const float s = scale();
    if (s <= 0.0f || isContextClick(e))
        return;
    if (const int k = knobAt(e.position / s); k >= 0)
        processor.setParam(layout::knobId(k), knobDefault(k));
}

void VRXT590Panel::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const float s = scale();
    // A purely sideways scroll says nothing about up or down, so it leaves the knob alone.
    if (s <= 0.0f || wheel.deltaY == 0.0f)
        return;
    const int k = knobAt(e.position / s);
    if (k < 0)
        return;

    const bool routing = k == layout::routingKnob;
    const float step = routing ? kRoutingWheelStep : e.mods.isShiftDown() ? kWheelFineStep : kWheelStep;
    const auto& id = layout::knobId(k);
    const float v = processor.getParam(id) + (wheel.deltaY > 0.0f ? step : -step);
    processor.setParam(id, juce::jlimit(0.0f, knobMax(k), v));
}
