/*
 * Passes panel actions on to the two keypads and to the host's parameters. A parameter drag is one
 * gesture: begin, any number of value changes, then end, with the same ID throughout; an ID
 * without a parameter is ignored.
 */
#include "processor/PluginProcessor.h"

// The calls the panel changes things through; message thread.

void VRXT590AudioProcessor::tickKeypads(double elapsedMs)
{
    for (auto& keypad : keypads)
        keypad->tick(elapsedMs);
}

void VRXT590AudioProcessor::pressKey(int unit, char key)
{
    // The mask keeps the index at 0 or 1, so unit 2 would reach keypad 0.
    keypads[(size_t) (unit & 1)]->press(key);
}

void VRXT590AudioProcessor::beginNudge(int unit, int direction)
{
    keypads[(size_t) (unit & 1)]->beginNudge(direction);
}

void VRXT590AudioProcessor::endNudge(int unit)
{
    keypads[(size_t) (unit & 1)]->endNudge();
}

void VRXT590AudioProcessor::resetKeypads()
{
    for (auto& keypad : keypads)
        keypad->reset();
}

void VRXT590AudioProcessor::beginGesture(const juce::String& id)
{
    if (auto* param = parameters.getParameter(id))
        param->beginChangeGesture();
}

void VRXT590AudioProcessor::setParamInGesture(const juce::String& id, float value)
{
    // The host takes normalised values, so a delay of 500 ms goes out as about 0.5.
    if (auto* param = parameters.getParameter(id))
        param->setValueNotifyingHost(param->convertTo0to1(value));
}

void VRXT590AudioProcessor::endGesture(const juce::String& id)
{
    if (auto* param = parameters.getParameter(id))
        param->endChangeGesture();
}
