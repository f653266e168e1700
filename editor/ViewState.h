// What the front panel shows: a plain snapshot the refresh rebuilds and the paint draws.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/Layout.h"

#include <juce_graphics/juce_graphics.h>

// One four-digit delay display.
struct DisplayView
{
    char digit[4] = {' ', ' ', ' ', ' '};
    bool dot[4] = {false, false, false, false};
    bool lampA = false, lampB = false, lampC = false;
    bool up = false, down = false;
};

struct ViewState
{
    float knobValue[vrxt590::layout::numKnobs] = {};
    bool switchDown[vrxt590::layout::numSwitches] = {};
    float ledLevel[vrxt590::layout::numLeds] = {};
    DisplayView displays[2];
    int pressedKey = -1;  // 16p + i as in layout::keys; -1 none
    int pressedNudge = 0; // -1 / +1 unit 0 down / up, -2 / +2 unit 1 down / up; 0 none
    int pressedArrow = 0; // -1 down, +1 up, 0 none
    juce::String programName;
};

// True when the two snapshots would paint the same: knobs exact, lamps within kLedTolerance, the
// displays' digits and dots (their indicator flags show through their lamps), switches, pressed
// overlays and the program name.
bool sameView(const ViewState& a, const ViewState& b);
bool sameDigits(const DisplayView& a, const DisplayView& b);

// Lamp levels closer than this count as unchanged.
inline constexpr float kLedTolerance = 0.02f;
