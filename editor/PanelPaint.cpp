// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Panel.h"

void VRXT590Panel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    if (background.isValid())
        g.drawImage(background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void VRXT590Panel::drawSegment(juce::Graphics&, int, float, int, juce::Colour, float) const {}

void VRXT590Panel::drawKeyPress(juce::Graphics&, juce::Rectangle<float>) const {}

void drawRecess(juce::Graphics&, juce::Rectangle<float>, float) {}
