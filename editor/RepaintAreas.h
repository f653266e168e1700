// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/ViewState.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What the refresh asks to repaint after a change from `shown` to `next`.
struct RepaintAreas
{
    bool whole = false;                       // a pressed overlay changed: everything
    std::vector<juce::Rectangle<int>> pixels; // otherwise these, in component pixels
};

// Repaint half-sides around a knob centre and a lamp (r + margin), in layout units.
inline constexpr float kKnobRepaintHalf = 40.0f;
inline constexpr float kLedRepaintMargin = 4.0f;
inline constexpr int kRepaintPadPixels = 2;

// A layout-unit rectangle as the smallest pixel rectangle holding it at `scale`, grown by the pad.
juce::Rectangle<int> toRepaintPixels(juce::Rectangle<float> layoutArea, float scale);

// Empty (whole false, no pixels) when sameView(shown, next).
RepaintAreas repaintAreas(const ViewState& shown, const ViewState& next, float scale);
