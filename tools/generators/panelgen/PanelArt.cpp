// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/PanelArt.h"

#include "editor/Layout.h"
#include "tools/generators/panelgen/Parts.h"
#include "tools/generators/panelgen/Printer.h"
#include "tools/generators/panelgen/Shading.h"

#include <cmath>

namespace panelgen
{
namespace
{
namespace L = vrxt590::layout;

// Composes the panel from the layout tables: it decides what goes where and in which order, and
// leaves the shading to the part drawers and the lettering to the Printer. renderArtwork paints
// the dark panel once, copies it, adds lit lamps to the copy and darkens both towards the corners
// before converting them to images; the two lever pictures get small transparent canvases of their
// own. Later paint covers earlier paint, so the order of calls matters throughout. Positions are
// in layout units unless multiplied by kPx, which gives canvas pixels. The debug overlay draws the
// same tables over a finished panel.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Lamp colours.
constexpr Rgb kRed{1.0f, 0.13f, 0.06f};
constexpr Rgb kAmber{1.0f, 0.6f, 0.07f};
constexpr Rgb kGreen{0.28f, 1.0f, 0.18f};
constexpr Rgb kOrange{1.0f, 0.36f, 0.04f};

// Colour of each lamp of a unit (rows 14u + i), then of the global lamps.
constexpr Rgb kUnitLampColours[L::ledsPerUnit] = {kRed, kAmber, kGreen,  kRed,   kAmber, kGreen, kAmber,
                                                  kRed, kGreen, kOrange, kGreen, kAmber, kGreen, kRed};

// Both units share one colour table through the remainder: row 16 gives 16 % 14 = 2, green. Rows
// from 28 on are global lamps and are red.
Rgb lampColour(int row)
{
    return row < 2 * L::ledsPerUnit ? kUnitLampColours[row % L::ledsPerUnit] : kRed;
}

// Legend sizes (capital height, layout units).
constexpr float kSmall = 6.5f;
constexpr float kLegend = 7.5f;
constexpr float kTitle = 8.5f;

constexpr float kKnobRadius = 44.0f; // skirt radius of an ordinary knob

const ButtonStyle kDigitKey{{0.60f, 0.59f, 0.56f}, {0.05f, 0.05f, 0.05f}, 4.0f};
const ButtonStyle kLetterKey{{0.15f, 0.15f, 0.16f}, kInk, 4.0f};
const ButtonStyle kSymbolKey{{0.33f, 0.33f, 0.34f}, kInk, 4.0f};
const ButtonStyle kDarkButton{{0.13f, 0.13f, 0.14f}, kInk, 5.0f};

// Returns an arrow already in canvas pixels, because drawButton rasterises its legend without
// scaling it. size is the length from tip to base and the base is 1.1 times as wide, so a size of
// 22 gives a base of 24.2 layout units.
juce::Path triangle(float cx, float cy, float size, bool pointsUp, bool horizontal)
{
    juce::Path p;
    const float s = size * kPx, x = cx * kPx, y = cy * kPx;
    if (horizontal)
    {
        const float dir = pointsUp ? 1.0f : -1.0f; // "up" = right
        p.addTriangle(x + dir * s * 0.5f, y, x - dir * s * 0.5f, y - s * 0.55f, x - dir * s * 0.5f,
                      y + s * 0.55f);
    }
    else
    {
        // y grows downwards, so pointing up takes the negative direction.
        const float dir = pointsUp ? -1.0f : 1.0f;
        p.addTriangle(x, y + dir * s * 0.5f, x - s * 0.55f, y - dir * s * 0.5f, x + s * 0.55f,
                      y - dir * s * 0.5f);
    }
    return p;
}

// Prints 21 ticks over 300 degrees, with a number from 0 to 10 at every second one. Angles run
// clockwise from straight up: step 0 is -150 degrees, at the lower left, and step 10 is 0 degrees,
// which puts the 5 at the top.
void knobScale(Canvas& c, const Printer& print, float x, float y, float r)
{
    for (int half = 0; half <= 20; ++half)
    {
        const float theta = (float(half) * 15.0f - 150.0f) * kDegToRad;
        const float sx = std::sin(theta), sy = -std::cos(theta);
        const bool major = half % 2 == 0;
        // Ticks begin 3 units outside the skirt; numbered ones are 6 units long, the others 3.
        const float r0 = r + 3.0f, r1 = r + (major ? 9.0f : 6.0f);
        printLine(c, x + r0 * sx, y + r0 * sy, x + r1 * sx, y + r1 * sy, major ? 1.5f : 1.0f);
        if (major)
        {
            const float rn = r + 17.0f;
            print.print(c, juce::String(half / 2), kSmall, x + rn * sx, y + rn * sy, Align::centre);
        }
    }
}

// row indexes the knob table. The scale is printed before the knob so that the knob's shadow falls
// across the ticks instead of the ticks lying on top of the shadow.
void knobWithLegend(Canvas& c, const Printer& print, int row, const juce::String& legend)
{
    const auto k = L::knobs[size_t(row)];
    knobScale(c, print, k.x, k.y, kKnobRadius);
    drawKnob(c, k.x, k.y, kKnobRadius);
    print.print(c, legend, kLegend, k.x, k.y + kKnobRadius + 19.0f, Align::centre);
}

// Switch base with its legends above and below the lever.
void toggle(Canvas& c, const Printer& print, int row, const juce::String& above, const juce::String& below)
{
    const auto s = L::switches[size_t(row)];
    // drawToggleBase takes pixels, while the print calls below take layout units. The panel shows
    // the base without a lever; the lever is in the separate switch pictures.
    drawToggleBase(c, s.x * kPx, s.y * kPx, true);
    if (above.isNotEmpty())
        print.print(c, above, kLegend, s.x, s.y - 42.0f, Align::centre);
    if (below.isNotEmpty())
        print.print(c, below, kLegend, s.x, s.y + 42.0f, Align::centre);
}

// Lamps go onto the panel dark, bezel and shadow included; renderArtwork relies on this when it
// paints the lit lens over a copy.
void lampDark(Canvas& c, int row)
{
    const auto l = L::leds[size_t(row)];
    drawLamp(c, l.x, l.y, l.r, lampColour(row), false);
}

// Paints one delay unit, u being 0 or 1. Two ways of reaching the lower unit are mixed here: fixed
// coordinates are shifted by dy, while table positions are taken from the unit's own rows and must
// not be shifted again. For u = 1 the knobs start at row 7, the switches at row 5 and the lamps at
// row 14.
void drawUnit(Canvas& c, const Printer& print, int u)
{
    const float dy = float(u) * L::unitSpacing;
    const juce::String first = u == 0 ? "A" : "C";
    const juce::String second = u == 0 ? "B" : "D";
    const int knobBase = 7 * u, switchBase = 5 * u, ledBase = L::ledsPerUnit * u, keyBase = L::keysPerPad * u;

    // Unit header in the free corner at the left (in the lower row the routing knob sits beside it).
    print.print(c, "channels", kLegend, 112, 110 + dy, Align::left);
    print.print(c, first + "/" + second, 21.0f, 111, 138 + dy, Align::left);
    print.print(c, "unit " + juce::String(u + 1), kLegend, 112, 166 + dy, Align::left);

    // Stereo in/out switches and the output level.
    print.print(c, "in", kTitle, L::switches[size_t(switchBase)].x, 292 + dy, Align::centre);
    print.print(c, "out", kTitle, L::switches[size_t(switchBase + 1)].x, 292 + dy, Align::centre);
    toggle(c, print, switchBase, "sep.", "mix");
    toggle(c, print, switchBase + 1, "sep.", "mix");
    knobWithLegend(c, print, knobBase + 6, "output");

    // Input and feedback of both channels, with the headroom lamps between them.
    knobWithLegend(c, print, knobBase + 0, "input " + first);
    knobWithLegend(c, print, knobBase + 1, "input " + second);
    knobWithLegend(c, print, knobBase + 2, "feedback " + first);
    knobWithLegend(c, print, knobBase + 3, "feedback " + second);
    for (int ch = 0; ch < 2; ++ch)
    {
        // Each channel owns three consecutive lamp rows. The 6dB legend goes above the first and
        // the 18dB legend below the third, so the table has to list them from top to bottom. For u
        // = 1 and ch = 1 these are rows 17 to 19.
        const auto top = L::leds[size_t(ledBase + 3 * ch)];
        const auto bottom = L::leds[size_t(ledBase + 3 * ch + 2)];
        print.print(c, "6dB", kSmall, top.x, top.y - top.r - 9.0f, Align::centre);
        print.print(c, "18dB", kSmall, bottom.x, bottom.y + bottom.r + 9.0f, Align::centre);
        for (int i = 0; i < 3; ++i)
            lampDark(c, ledBase + 3 * ch + i);
    }

    // VCO.
    knobWithLegend(c, print, knobBase + 4, "vco speed");
    knobWithLegend(c, print, knobBase + 5, "vco depth");
    const auto rate = L::leds[size_t(ledBase + 6)];
    lampDark(c, ledBase + 6);
    print.print(c, "rate", kSmall, rate.x + rate.r + 5.0f, rate.y, Align::left);

    // Lock switches, each with its channel letter.
    for (int ch = 0; ch < 2; ++ch)
    {
        const int row = switchBase + 2 + ch;
        toggle(c, print, row, "norm", "lock in");
        const auto s = L::switches[size_t(row)];
        print.print(c, ch == 0 ? first : second, 16.0f, s.x - 46.0f, s.y, Align::centre);
    }

    // Clock source: switch and its two lamps.
    toggle(c, print, switchBase + 4, "xtal", "vco");
    print.print(c, "clock", kTitle, L::switches[size_t(switchBase + 4)].x - 36.0f,
                L::switches[size_t(switchBase + 4)].y, Align::right);
    // Row 7 of the unit is the xtal lamp and row 8 the vco lamp; the legend is chosen by that
    // index.
    for (int i = 7; i <= 8; ++i)
    {
        const auto l = L::leds[size_t(ledBase + i)];
        lampDark(c, ledBase + i);
        print.print(c, i == 7 ? "xtal" : "vco", kSmall, l.x - l.r - 6.0f, l.y, Align::right);
    }

    // Display window with its indicators and lamps.
    const auto o = L::displayOpening[size_t(u)];
    drawWindow(c, o.x, o.y, o.w, o.h, 6.0f, {0.05f, 0.008f, 0.008f});
    const char* const lampNames[] = {"up", "down"};
    for (int i = 0; i < 2; ++i)
    {
        const auto l = L::leds[size_t(ledBase + 9 + i)];
        lampDark(c, ledBase + 9 + i);
        print.print(c, lampNames[i], kSmall, l.x + l.r + 6.0f, l.y, Align::left);
    }
    const juce::String underNames[] = {first, second, "pitch"};
    for (int i = 0; i < 3; ++i)
    {
        const auto l = L::leds[size_t(ledBase + 11 + i)];
        lampDark(c, ledBase + 11 + i);
        print.print(c, underNames[i], kSmall, l.x, l.y + l.r + 10.0f, Align::centre);
    }

    // Nudge buttons.
    for (int i = 0; i < 2; ++i)
    {
        // The table holds a pair per unit, down first and up second, so the upper button of the
        // lower unit is row 3.
        const auto n = L::nudge[size_t(2 * u + i)];
        const bool up = i == 1;
        drawButton(c, n.x, n.y, n.w, n.h, kDarkButton,
                   triangle(n.x + n.w / 2, n.y + n.h / 2, 22.0f, up, false));
        print.print(c, up ? "nudge up" : "nudge down", kSmall, n.x + n.w / 2, n.y + n.h + 11.0f,
                    Align::centre);
    }

    // Keypad.
    const char* const subLegends[] = {"", "", "", "ch. ",  "",      "", "",      "ch. ",
                                      "", "", "", "pitch", "point", "", "enter", "store"};
    // i is the position on the pad and indexes L::keys, L::keyOrder and subLegends alike, so these
    // must stay in the same order.
    for (int i = 0; i < L::keysPerPad; ++i)
    {
        const auto k = L::keys[size_t(keyBase + i)];
        const char key = L::keyOrder[i];
        const bool letter = key >= 'A' && key <= 'D';
        const bool symbol = key == '*' || key == '#';
        const auto& style = letter ? kLetterKey : symbol ? kSymbolKey : kDigitKey;
        const float capHeight = symbol ? 16.0f : 13.0f;
        // The legend is handed to drawButton as an outline because it has to be painted after the
        // cap; printed beforehand, it would be covered by the key. The asterisk is lowered by 3
        // units.
        const auto legend =
            print.outline(juce::String::charToString(juce::juce_wchar(key)), capHeight, k.x + k.w / 2,
                          k.y + k.h / 2 + (key == '*' ? 3.0f : 0.0f), Align::centre);
        drawButton(c, k.x, k.y, k.w, k.h, style, legend);
        juce::String sub = subLegends[i];
        // This entry is a prefix completed with the channel letter: the A key gets the unit's
        // first channel and any other key with this entry the second, so in the lower unit A reads
        // "ch. C".
        if (sub == "ch. ")
            sub += key == 'A' ? first : second;
        if (sub.isNotEmpty())
            print.print(c, sub, 5.0f, k.x + k.w / 2, k.y - 8.0f, Align::centre);
    }
}

// Each global switch gets the legends of its two positions from toggle and its own name from side,
// 40 units to the right of the lever. The empty legend of the reset switch is skipped inside
// toggle.
void drawGlobalColumn(Canvas& c, const Printer& print)
{
    toggle(c, print, L::powerSwitch, "on", "off");
    toggle(c, print, L::resetSwitch, "reset", "");
    toggle(c, print, L::dualSwitch, "quad", "dual");
    toggle(c, print, L::linkSwitch, "sync", "free");
    const auto side = [&](int row, const juce::String& text)
    {
        const auto s = L::switches[size_t(row)];
        print.print(c, text, kLegend, s.x + 40.0f, s.y, Align::left);
    };
    side(L::powerSwitch, "power");
    side(L::resetSwitch, "keypads");
    side(L::dualSwitch, "mode");
    side(L::linkSwitch, "vco");
    lampDark(c, L::powerLed);
    lampDark(c, L::linkLed);
    const auto link = L::leds[size_t(L::linkLed)];
    print.print(c, "link", kSmall, link.x + link.r + 8.0f, link.y, Align::left);
}

void drawRouting(Canvas& c, const Printer& print)
{
    const auto k = L::knobs[size_t(L::routingKnob)];
    const float r = kKnobRadius * L::routingKnobScale;
    const auto& names = vrxt590::params::kRoutingNames;
    for (int i = 0; i < 4; ++i)
    {
        const auto l = L::leds[size_t(L::firstRoutingLed + i)];
        // Ticks aim where the pointer does: at the lamp.
        const float angle = std::atan2(l.x - k.x, k.y - l.y);
        const float sx = std::sin(angle), sy = -std::cos(angle);
        printLine(c, k.x + (r + 3.0f) * sx, k.y + (r + 3.0f) * sy, k.x + (r + 11.0f) * sx,
                  k.y + (r + 11.0f) * sy, 1.5f);
        lampDark(c, L::firstRoutingLed + i);
        print.print(c, names[i], kLegend, l.x + l.r + 7.0f, l.y, Align::left);
    }
    drawKnob(c, k.x, k.y, r);
    print.print(c, "routing", kTitle, k.x, k.y + r + 16.0f, Align::centre);
}

void drawProgramStrip(Canvas& c, const Printer& print)
{
    print.print(c, "Tarnwhistle", 24.0f, 112, 46, Align::left);
    // This outline is never painted; it only measures where the right-aligned product name begins.
    // Its bounds are in pixels, so they are divided by kPx before the subtitle is placed 14 units
    // to the left.
    const auto product = print.outline("VRX T590", 26.0f, 1996, 46, Align::right);
    print.print(c, "VRX T590", 26.0f, 1996, 46, Align::right);
    print.print(c, "quad digital delay", kTitle, product.getBounds().getX() / kPx - 14.0f, 50, Align::right);

    const auto name = L::programNameBox;
    drawWindow(c, name.x, name.y, name.w, name.h, 5.0f, {0.045f, 0.008f, 0.008f});
    print.print(c, "program", kLegend, L::programDownHit.x - 14.0f, name.y + name.h / 2, Align::right);
    // In the horizontal form, false points left and true points right, so the down button gets the
    // left arrow and the up button the right one.
    for (const auto& [box, up] :
         {std::pair{L::programDownPressed, false}, std::pair{L::programUpPressed, true}})
        drawButton(c, box.x, box.y, box.w, box.h, kDarkButton,
                   triangle(box.x + box.w / 2, box.y + box.h / 2, 11.0f, up, true));
}

// The line at 432 that parts the two units runs only between the two vertical lines, leaving the
// left section and the global column undivided.
void drawFrameLines(Canvas& c)
{
    constexpr float kInnerLeft = 100, kInnerRight = 1996, kSections = 474, kGlobal = 1850;
    printLine(c, kInnerLeft, 86, kInnerRight, 86, 1.2f);
    printLine(c, kSections, 432, kGlobal, 432, 1.2f);
    printLine(c, kInnerLeft, 778, kInnerRight, 778, 1.2f);
    printLine(c, kSections, 86, kSections, 778, 1.2f);
    printLine(c, kGlobal, 86, kGlobal, 778, 1.2f);
}

void drawBottomStrip(Canvas& c, const Printer& print)
{
    // A shallow pressed-in band carries the feature line.
    constexpr float kTop = 792, kBottom = 846, kLeft = 100, kRight = 1996;
    forPixels(c, kLeft * kPx, kTop * kPx, kRight * kPx, kBottom * kPx,
              [&](int x, int y, float, float py)
              {
                  // Both distances are in pixels. The darkening is 0.63 at the top edge and fades
                  // to 0.28 within a few pixels, for instance 0.41 at 2 pixels, which reads as the
                  // shadow of the upper edge.
                  const float fromTop = py - kTop * kPx, fromBottom = kBottom * kPx - py;
                  const float shade = 0.28f + 0.35f * std::exp(-fromTop / 2.0f);
                  c.over(x, y, {0, 0, 0}, shade);
                  if (fromBottom < 2.0f)
                      c.over(x, y, {0.3f, 0.3f, 0.32f}, 0.35f);
              });
    // Made from its code point, so the middle dot does not depend on the encoding of the source.
    const juce::String dot = juce::String::charToString(juce::juce_wchar(0xb7));
    const juce::String features =
        juce::StringArray{"4 x 26 s delay memory", "40 kHz memory clock", "12-bit gain-ranged conversion",
                          "lock-in replay", "splice pitch change"}
            .joinIntoString("   " + dot + "   ");
    print.print(c, features, kLegend, 112, 819, Align::left, kInk, 0.75f);
    print.print(c, "Tarnwhistle", 12.0f, 1996, 819, Align::right);
}

void drawRackEars(Canvas& c)
{
    constexpr float kScrewX[] = {38.0f, 2054.0f};
    constexpr float kScrewY[] = {120.0f, 380.0f};
    // Two screws per ear and unit, eight in all; the lower unit reuses the same heights shifted by
    // unitSpacing.
    for (float x : kScrewX)
        for (int u = 0; u < 2; ++u)
            for (float y : kScrewY)
                drawRackScrew(c, x, y + float(u) * L::unitSpacing);
}

// The plate comes first because it overwrites every pixel with full coverage. Wear follows
// directly, so scratches and dust lie under the print and the parts. The vignette is left to
// renderArtwork, since the lit lamps have to be painted before it.
Canvas renderDark(const Printer& print)
{
    Canvas c(int(L::width) * L::pixelsPerUnit, int(L::height) * L::pixelsPerUnit, true);
    drawPlate(c);
    drawWear(c);
    drawFrameLines(c);
    drawRackEars(c);
    drawProgramStrip(c, print);
    for (int u = 0; u < 2; ++u)
        drawUnit(c, print, u);
    drawGlobalColumn(c, print);
    drawRouting(c, print);
    drawBottomStrip(c, print);
    return c;
}

// The canvas is transparent, so the picture can be laid over the panel. It repeats the base
// without a shadow because the panel already carries that shadow from toggle; a second one would
// darken the plate twice.
juce::Image renderLever(bool up)
{
    const int size = int(L::switchSize) * L::pixelsPerUnit;
    Canvas c(size, size, false);
    const float centre = float(size) / 2.0f;
    drawToggleBase(c, centre, centre, false);
    drawToggleLever(c, centre, centre, up);
    return c.toImage();
}

} // namespace

Artwork renderArtwork(juce::Typeface::Ptr typeface)
{
    const Printer print(std::move(typeface));
    Artwork art;
    Canvas dark = renderDark(print);
    // Copying the finished dark canvas keeps the two panels identical except around the lamps. A
    // lit lamp has no bezel or shadow of its own and needs the dark one beneath it.
    Canvas lit = dark;
    for (int i = 0; i < L::numLeds; ++i)
    {
        const auto l = L::leds[size_t(i)];
        drawLamp(lit, l.x, l.y, l.r, lampColour(i), true);
    }
    // Applied to both canvases after the lamps, so lens and glow are darkened like their
    // surroundings and pixels away from the lamps still agree between the panels.
    vignette(dark);
    vignette(lit);
    art.panelDark = dark.toImage();
    art.panelLit = lit.toImage();
    art.switchUp = renderLever(true);
    art.switchDown = renderLever(false);
    return art;
}

juce::Image renderDebugOverlay(const juce::Image& panel)
{
    // The panel is RGB, so the conversion yields a new picture and the marks leave the caller's
    // image alone.
    juce::Image out = panel.convertedToFormat(juce::Image::ARGB);
    juce::Graphics g(out);
    // From here on, coordinates and line widths are in layout units.
    g.addTransform(juce::AffineTransform::scale(float(L::pixelsPerUnit)));
    const float line = 0.75f;
    auto cross = [&](float x, float y, juce::Colour colour)
    {
        g.setColour(colour);
        g.drawLine(x - 4, y, x + 4, y, line);
        g.drawLine(x, y - 4, x, y + 4, line);
    };
    auto circle = [&](float x, float y, float r, juce::Colour colour)
    {
        g.setColour(colour);
        g.drawEllipse(x - r, y - r, 2 * r, 2 * r, line);
    };
    auto box = [&](L::Box b, juce::Colour colour)
    {
        g.setColour(colour);
        g.drawRect(juce::Rectangle<float>(b.x, b.y, b.w, b.h), line);
    };

    for (int i = 0; i < L::numKnobs; ++i)
    {
        const auto k = L::knobs[size_t(i)];
        // The routing knob is drawn at another size, so its hit circle and pointer circle are
        // scaled by the same factor.
        const float f = i == L::routingKnob ? L::routingKnobScale : 1.0f;
        circle(k.x, k.y, L::knobHitRadius * f, juce::Colours::lime);
        circle(k.x, k.y, 31.5f * f, juce::Colours::lime.withAlpha(0.5f)); // pointer tip
        cross(k.x, k.y, juce::Colours::lime);
    }
    for (const auto& s : L::switches)
    {
        circle(s.x, s.y, L::switchHitRadius, juce::Colours::yellow);
        // This square has the size of the picture made by renderLever. Its corner is cut to whole
        // units: a centre at x = 100.5 gives 69.5, hence 69.
        box({std::trunc(s.x - 31), std::trunc(s.y - 31), L::switchSize, L::switchSize},
            juce::Colours::yellow.withAlpha(0.5f));
        cross(s.x, s.y, juce::Colours::yellow);
    }
    for (const auto& l : L::leds)
    {
        circle(l.x, l.y, l.r, juce::Colours::red);
        // Half the side of the square around the lamp. It can be compared with the glow in
        // drawLamp, which ends 1.6 units beyond l.r.
        const float half = l.r + L::ledCopyMargin;
        box({l.x - half, l.y - half, 2 * half, 2 * half}, juce::Colours::magenta);
    }
    for (const auto& k : L::keys)
    {
        box(k, juce::Colours::cyan);
        box(k.expanded(L::keyHitMargin), juce::Colours::cyan.withAlpha(0.4f));
    }
    for (const auto& n : L::nudge)
    {
        box(n, juce::Colours::orange);
        box(n.expanded(L::nudgeHitMargin), juce::Colours::orange.withAlpha(0.5f));
    }
    for (int u = 0; u < 2; ++u)
    {
        box(L::display[size_t(u)], juce::Colours::white);
        box(L::displayOpening[size_t(u)], juce::Colours::grey);
        g.setColour(juce::Colours::white);
        // Both displays share the digit columns; only the vertical span moves with the unit.
        for (float x : L::digitX)
            g.drawLine(x, L::unitOffset[size_t(u)] + L::digitTop, x,
                       L::unitOffset[size_t(u)] + L::digitBottom, line);
    }
    for (const auto& b : {L::programDownHit, L::programUpHit, L::programNameHit})
        box(b, juce::Colours::lime);
    for (const auto& b : {L::programDownPressed, L::programUpPressed})
        box(b, juce::Colours::orange);
    box(L::programNameBox, juce::Colours::white);
    return out;
}

} // namespace panelgen
