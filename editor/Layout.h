// VRX T590 front panel: where every control sits.
// SPDX-License-Identifier: GPL-3.0-or-later
//
// All positions are in layout units: 2092 x 860, origin top-left, one unit = two pixels of the
// 4184 x 1720 panel images. The lower rack row (unit 1) repeats the upper one 346 units further down.
#pragma once

#include "processor/ParameterIds.h"

#include <array>

namespace vrxt590::layout
{

struct Centre
{
    float x, y;
};

struct Led
{
    float x, y, r;
};

struct Box
{
    float x, y, w, h;

    // Hit areas include their lower bounds and exclude their upper bounds.
    constexpr bool contains(float px, float py) const
    {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    constexpr Box expanded(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

inline constexpr float width = 2092.0f;
inline constexpr float height = 860.0f;
inline constexpr int pixelsPerUnit = 2;
inline constexpr float unitSpacing = 346.0f; // unit 1 lies this far below unit 0

// Knobs. Rows 7u + k: k = in (first, second channel), regen (first, second), speed, depth, output.
inline constexpr int numKnobs = 15;
inline constexpr int routingKnob = 14;
inline constexpr float knobHitRadius = 46.0f;
inline constexpr float routingKnobScale = 1.3409091f; // 59 / 44: the routing knob's cap is larger

inline constexpr std::array<Centre, numKnobs> knobs{{
    {563.5f, 163.5f},
    {562.5f, 354.5f},
    {748.5f, 163.0f},
    {749.0f, 354.0f},
    {914.0f, 162.5f},
    {914.5f, 353.0f},
    {393.0f, 362.5f},
    {563.5f, 509.5f},
    {562.5f, 700.5f},
    {748.5f, 509.0f},
    {749.0f, 700.0f},
    {914.0f, 508.5f},
    {914.5f, 699.0f},
    {393.0f, 708.5f},
    {251.0f, 532.0f},
}};

// Toggle switches. Rows 5u + k: k = in mix, out mix, first lock, second lock, clock source;
// then power, reset (momentary), sync/free, quad/dual.
inline constexpr int numSwitches = 14;
inline constexpr int powerSwitch = 10;
inline constexpr int resetSwitch = 11;
inline constexpr int linkSwitch = 12;
inline constexpr int dualSwitch = 13;
inline constexpr float switchHitRadius = 32.0f;
inline constexpr float switchSize = 62.0f; // lever image square, centred on the switch

inline constexpr std::array<Centre, numSwitches> switches{{
    {189.0f, 360.0f},
    {277.0f, 360.0f},
    {1066.0f, 160.0f},
    {1066.0f, 351.0f},
    {1183.0f, 362.0f},
    {189.0f, 706.0f},
    {277.0f, 706.0f},
    {1066.0f, 506.0f},
    {1066.0f, 697.0f},
    {1183.0f, 708.0f},
    {1910.0f, 153.0f},
    {1910.0f, 350.0f},
    {1910.0f, 644.0f},
    {1910.0f, 498.0f},
}};

// Lamps. Rows 14u + i: i = 0..5 headroom (first channel top, middle, bottom, then second channel),
// 6 VCO rate, 7 xtal, 8 vco, 9 up, 10 down, 11..13 lamps a, b, c under the display;
// then power, link and the four routing lamps (par, series, cross, ping).
inline constexpr int numLeds = 34;
inline constexpr int ledsPerUnit = 14;
// Rows within a unit's lamps.
inline constexpr int vcoRateLed = 6;
inline constexpr int xtalLed = 7;
inline constexpr int vcoLed = 8;
inline constexpr int upLed = 9;
inline constexpr int downLed = 10;
inline constexpr int lampALed = 11; // then lamps b and c
inline constexpr int powerLed = 28;
inline constexpr int linkLed = 29;
inline constexpr int firstRoutingLed = 30;
inline constexpr float ledCopyMargin = 2.0f; // a lamp is painted from the square of half-side r + this

inline constexpr std::array<Led, numLeds> leds{{
    {663.2f, 139.5f, 11.0f},  {662.6f, 166.3f, 11.0f},  {662.2f, 192.8f, 11.0f},  {662.9f, 327.7f, 11.0f},
    {662.6f, 354.6f, 11.0f},  {662.6f, 382.0f, 11.0f},  {969.4f, 256.6f, 11.0f},  {1161.9f, 143.0f, 15.0f},
    {1162.8f, 200.5f, 15.0f}, {1534.0f, 141.5f, 16.0f}, {1534.6f, 196.7f, 15.0f}, {1243.6f, 245.7f, 15.0f},
    {1346.3f, 246.3f, 14.0f}, {1454.6f, 245.4f, 15.0f}, {663.2f, 485.5f, 11.0f},  {662.6f, 512.3f, 11.0f},
    {662.2f, 538.8f, 11.0f},  {662.9f, 673.7f, 11.0f},  {662.6f, 700.6f, 11.0f},  {662.6f, 728.0f, 11.0f},
    {969.4f, 602.6f, 11.0f},  {1161.9f, 489.0f, 15.0f}, {1162.8f, 546.5f, 15.0f}, {1534.0f, 487.5f, 16.0f},
    {1534.6f, 542.7f, 15.0f}, {1243.6f, 591.7f, 15.0f}, {1346.3f, 592.3f, 14.0f}, {1454.6f, 591.4f, 15.0f},
    {1908.8f, 228.4f, 15.0f}, {1909.0f, 720.0f, 15.0f}, {353.0f, 490.0f, 11.0f},  {353.0f, 518.0f, 11.0f},
    {353.0f, 546.0f, 11.0f},  {353.0f, 574.0f, 11.0f},
}};

// Keypad keys. Rows 16p + i: keypad p, key i of keyOrder. Traced from the panel, so not on a
// strict grid.
inline constexpr int numKeys = 32;
inline constexpr int keysPerPad = 16;
inline constexpr char keyOrder[] = "123A456B789C*0#D";
inline constexpr float keyHitMargin = 8.0f;

inline constexpr std::array<Box, numKeys> keys{{
    {1609, 159, 35, 32}, {1666, 157, 35, 34}, {1723, 157, 35, 34}, {1780, 157, 35, 34}, {1609, 213, 35, 35},
    {1666, 213, 35, 35}, {1724, 213, 34, 35}, {1781, 213, 34, 35}, {1609, 270, 35, 36}, {1666, 270, 36, 35},
    {1724, 270, 35, 35}, {1781, 270, 35, 35}, {1609, 327, 35, 35}, {1666, 327, 36, 36}, {1724, 327, 35, 35},
    {1781, 327, 35, 35}, {1609, 505, 35, 32}, {1666, 503, 35, 34}, {1723, 503, 35, 34}, {1780, 503, 35, 34},
    {1609, 559, 35, 35}, {1666, 559, 35, 35}, {1724, 559, 34, 35}, {1781, 559, 34, 35}, {1609, 616, 35, 36},
    {1666, 616, 36, 35}, {1724, 616, 35, 35}, {1781, 616, 35, 35}, {1609, 673, 35, 35}, {1666, 673, 36, 36},
    {1724, 673, 35, 35}, {1781, 673, 35, 35},
}};

// The four-digit delay displays, one per unit.
inline constexpr std::array<Box, 2> display{{{1192, 126, 288, 96}, {1192, 472, 288, 96}}};
inline constexpr std::array<Box, 2> displayOpening{{{1188, 116, 319, 113}, {1188, 462, 319, 113}}};
inline constexpr std::array<float, 4> digitX{1268.5f, 1325.5f, 1382.5f, 1439.5f};
// A unit's digits span unitOffset + digitTop to unitOffset + digitBottom in y.
inline constexpr std::array<float, 2> unitOffset{74.0f, 420.0f};
inline constexpr float digitTop = 71.0f;
inline constexpr float digitBottom = 130.0f;

// Nudge buttons: row 2u is unit u's down button, 2u + 1 its up button.
inline constexpr float nudgeHitMargin = 4.0f;
inline constexpr std::array<Box, 4> nudge{{
    {1259.5f, 313, 77, 75},
    {1426.0f, 313, 75, 73},
    {1259.5f, 659, 77, 75},
    {1426.5f, 659, 75, 73},
}};

// Program strip at the top of the panel.
inline constexpr Box programDownHit{842, 31.5f, 40, 40};
inline constexpr Box programUpHit{1214, 31.5f, 40, 40};
inline constexpr Box programDownPressed{848, 37.5f, 28, 28};
inline constexpr Box programUpPressed{1220, 37.5f, 28, 28};
inline constexpr Box programNameBox{904, 30, 288, 43};
inline constexpr float programNameX = 912.34f;
inline constexpr float programNameY = 42.0f;
inline constexpr float programNameHeight = 19.0f;
inline constexpr int programNameCells = 17;
inline constexpr Box programNameHit{908, 34.5f, 280, 34};
inline constexpr Box programMenuTarget{908, 34.5f, 280, 34};
inline constexpr Box programNameRepaint{902, 28.5f, 292, 46};

// The parameter table's rows of what the knobs and switches drive. Knob rows 7u + k serve unit u
// (the first and second channel's input, their feedback, VCO speed, VCO depth, output), knob 14 is
// the routing selector; switch rows 5u + k serve unit u (in mix, out mix, the first and second
// channel's lock, clock source), and the reset switch, which is no parameter, has -1.
struct ControlRows
{
    std::array<int, numKnobs> knob{};
    std::array<int, numSwitches> lever{};
};

constexpr ControlRows controlRows()
{
    using P = UnitParams;
    using params::rowOf;
    ControlRows rows;
    for (int u = 0; u < 2; ++u)
    {
        auto* knob = &rows.knob[(size_t) (7 * u)];
        auto* lever = &rows.lever[(size_t) (5 * u)];
        knob[0] = rowOf<&P::in>(u, 0);
        knob[1] = rowOf<&P::in>(u, 1);
        knob[2] = rowOf<&P::regen>(u, 0);
        knob[3] = rowOf<&P::regen>(u, 1);
        knob[4] = rowOf<&P::speed>(u);
        knob[5] = rowOf<&P::depth>(u);
        knob[6] = rowOf<&P::output>(u);
        lever[0] = rowOf<&P::inMix>(u);
        lever[1] = rowOf<&P::outMix>(u);
        lever[2] = rowOf<&P::lock>(u, 0);
        lever[3] = rowOf<&P::lock>(u, 1);
        lever[4] = rowOf<&P::vco>(u);
    }
    rows.knob[routingKnob] = rowOf<&QuadParams::routing>();
    rows.lever[powerSwitch] = rowOf<&QuadParams::power>();
    rows.lever[resetSwitch] = -1;
    rows.lever[linkSwitch] = rowOf<&QuadParams::link>();
    rows.lever[dualSwitch] = rowOf<&QuadParams::dual>();
    return rows;
}
inline constexpr auto knobParameterRow = controlRows().knob;
inline constexpr auto switchParameterRow = controlRows().lever;
static_assert(
    []
    {
        for (int row : knobParameterRow)
            if (row < 0)
                return false;
        return true;
    }(),
    "every knob drives a parameter");

namespace
{
// The parameter a knob row drives.
inline const juce::String& knobId(int index)
{
    return ids::all[(size_t) knobParameterRow[(size_t) index]];
}

// The parameter a toggle switch row flips; nullptr for the reset switch.
inline const juce::String* switchId(int row)
{
    const int parameter = switchParameterRow[(size_t) row];
    return parameter < 0 ? nullptr : &ids::all[(size_t) parameter];
}

// Power (on / off) and sync / free have their "on" legend above the lever; the others below.
inline constexpr bool switchUpWhenOn(int row)
{
    return row == powerSwitch || row == linkSwitch;
}
} // namespace

} // namespace vrxt590::layout
