// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ViewState.h"

#include <cmath>

namespace L = vrxt590::layout;

// Four positions are compared, digit and dot together, so "12" with a dot lit differs from "12"
// without it.
bool sameDigits(const DisplayView& a, const DisplayView& b)
{
    for (int p = 0; p < 4; ++p)
        if (a.digit[p] != b.digit[p] || a.dot[p] != b.dot[p])
            return false;
    return true;
}

bool sameView(const ViewState& a, const ViewState& b)
{
    // Knob values must match exactly, so even one 0.01 step counts as a change.
    for (int k = 0; k < L::numKnobs; ++k)
        if (a.knobValue[k] != b.knobValue[k])
            return false;
    for (int i = 0; i < L::numSwitches; ++i)
        if (a.switchDown[i] != b.switchDown[i])
            return false;
    // With a tolerance of 0.02, levels 0.50 and 0.51 match, while 0.50 and 0.53 do not.
    for (int i = 0; i < L::numLeds; ++i)
        if (std::abs(a.ledLevel[i] - b.ledLevel[i]) > kLedTolerance)
            return false;
    for (int u = 0; u < 2; ++u)
        if (!sameDigits(a.displays[u], b.displays[u]))
            return false;
    return a.pressedKey == b.pressedKey && a.pressedNudge == b.pressedNudge &&
           a.pressedArrow == b.pressedArrow && a.programName == b.programName;
}
