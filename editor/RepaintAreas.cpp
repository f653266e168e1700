// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RepaintAreas.h"

#include <cmath>

namespace L = vrxt590::layout;

namespace
{
juce::Rectangle<float> around(float cx, float cy, float half)
{
    return {cx - half, cy - half, 2.0f * half, 2.0f * half};
}

juce::Rectangle<float> rect(const L::Box& b)
{
    return {b.x, b.y, b.w, b.h};
}
} // namespace

// Edges round outward before padding. At scale 0.5, x from 10.5 to 20.5 becomes 5.25 to 10.25,
// then 5 to 11, and with the pad 3 to 13. floor also rounds negative edges outward, where a plain
// cast would cut them short.
juce::Rectangle<int> toRepaintPixels(juce::Rectangle<float> a, float scale)
{
    const int x0 = (int) std::floor(a.getX() * scale) - kRepaintPadPixels;
    const int y0 = (int) std::floor(a.getY() * scale) - kRepaintPadPixels;
    const int x1 = (int) std::ceil(a.getRight() * scale) + kRepaintPadPixels;
    const int y1 = (int) std::ceil(a.getBottom() * scale) + kRepaintPadPixels;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Works from the most costly answer down: nothing, the whole panel, or one rectangle per changed
// item. Rectangles may overlap; they are not merged.
RepaintAreas repaintAreas(const ViewState& shown, const ViewState& next, float scale)
{
    RepaintAreas out;
    if (sameView(shown, next))
        return out;

    if (shown.pressedKey != next.pressedKey || shown.pressedNudge != next.pressedNudge ||
        shown.pressedArrow != next.pressedArrow)
    {
        // Returns with `pixels` empty, so callers must test `whole` first.
        out.whole = true;
        return out;
    }

    auto add = [&](juce::Rectangle<float> area) { out.pixels.push_back(toRepaintPixels(area, scale)); };

    // An exact comparison, so a gliding knob adds its area on every tick until it snaps.
    for (std::size_t k = 0; k < (std::size_t) L::numKnobs; ++k)
        if (shown.knobValue[k] != next.knobValue[k])
        {
            const float half = kKnobRepaintHalf * ((int) k == L::routingKnob ? L::routingKnobScale : 1.0f);
            add(around(L::knobs[k].x, L::knobs[k].y, half));
        }
    // A box of 72 by 80 layout units centred on the switch.
    for (std::size_t i = 0; i < (std::size_t) L::numSwitches; ++i)
        if (shown.switchDown[i] != next.switchDown[i])
            add({L::switches[i].x - 36.0f, L::switches[i].y - 40.0f, 72.0f, 80.0f});
    // Uses sameView's tolerance; a stricter one here would repaint lamps that count as unchanged.
    for (std::size_t i = 0; i < (std::size_t) L::numLeds; ++i)
        if (std::abs(shown.ledLevel[i] - next.ledLevel[i]) > kLedTolerance)
            add(around(L::leds[i].x, L::leds[i].y, L::leds[i].r + kLedRepaintMargin));
    // The display windows are cheap next to a whole panel and are always refreshed with a change.
    for (const auto& opening : L::displayOpening)
        add(rect(opening));
    if (shown.programName != next.programName)
        add(rect(L::programNameRepaint));
    return out;
}
