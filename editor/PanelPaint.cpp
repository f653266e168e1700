// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ImageScaling.h"
#include "editor/Panel.h"
#include "engine/Controls.h"
#include "keypad/SevenSegment.h"

#include <cmath>

namespace L = vrxt590::layout;

namespace
{
const juce::Colour kPointerHighlight{0x66ffffff};
const juce::Colour kPointer{0xff141414};
const juce::Colour kDisplayGlow{0x38500806};
const juce::Colour kSegmentGhost{0xff220504};
const juce::Colour kSegmentHalo{0x30ff1a08};
const juce::Colour kSegmentCore{0xffff2a14};
constexpr float kShadowAlpha = 0.45f;
constexpr float kPressFillAlpha = 0.28f;
constexpr float kPressOutlineAlpha = 0.35f;

// A lamp at or below this level gets no lit copy at all, so the tail of a fade costs no image
// drawing.
constexpr float kLedVisible = 0.01f;
// Half the side of the square a switch image is stretched over, so a switch covers 62 by 62 layout
// units.
constexpr float kSwitchHalf = 31.0f;

// Pointer geometry of an ordinary knob; the routing knob scales it by routingKnobScale.
constexpr float kPointerInner = 20.0f, kPointerOuter = 31.5f;
constexpr float kPointerWidth = 4.6f, kHighlightWidth = 5.0f;
const juce::Point<float> kHighlightOffset{0.8f, 1.2f};
// The travel is centred on straight up, so an ordinary knob runs from -150 to +150 degrees.
constexpr float kKnobTravel = 300.0f; // degrees from 0 to 10

// Display segments.
constexpr int kDecimalPoint = 7;
constexpr float kSegmentThickness = 6.5f;
constexpr float kSegmentHalfWidth = 17.0f;
// Half of kSegmentThickness, which puts the outer edge of the top and bottom bars exactly on the
// digit's top and bottom. Change the two together.
constexpr float kSegmentInset = 3.25f;
constexpr float kDigitSlant = 9.0f;
// Extra thickness of the two halo passes, shared by both sides of a bar: 6 reaches 3 units beyond
// each long edge, 3 reaches 1.5.
constexpr float kHaloWide = 6.0f, kHaloNarrow = 3.0f;
// A recess depth sets the width of the left wall only; drawRecess keeps the other three walls
// fixed.
constexpr float kDisplayRecessDepth = 4.5f;
constexpr float kNameRecessDepth = 3.5f;

// Which segments (bit 0 = a ... 6 = g) light for a display character; the characters the
// keypad's numbers and messages use.
int segmentBits(char c)
{
    // Each value is a sum of segment bits: '2' is 91 = 64 + 16 + 8 + 2 + 1, which lights g, e, d,
    // b and a. Case matters, as 'b' has a shape and 'B' has none. A character without a case, a
    // space included, gives 0 and shows as a digit of unlit segments. Bit 7 is never set, because
    // the decimal point comes from the view's own flag.
    switch (c)
    {
    case '-':
        return 64;
    case '0':
        return 63;
    case '1':
        return 6;
    case '2':
        return 91;
    case '3':
        return 79;
    case '4':
        return 102;
    case '5':
        return 109;
    case '6':
        return 125;
    case '7':
        return 7;
    case '8':
        return 127;
    case '9':
        return 111;
    case 'A':
        return 119;
    case 'E':
        return 121;
    case 'L':
        return 56;
    case 'P':
        return 115;
    case 'S':
        return 109;
    case 'b':
        return 124;
    case 'c':
        return 88;
    case 'd':
        return 94;
    case 'o':
        return 92;
    case 'r':
        return 80;
    case 't':
        return 120;
    default:
        return 0;
    }
}

juce::Rectangle<float> rect(const L::Box& b)
{
    return {b.x, b.y, b.w, b.h};
}

// Pointer angle in degrees clockwise from straight up.
float knobAngle(int k, float v)
{
    if (k != L::routingKnob)
    {
        // An out-of-range value rests at the end stop instead of turning the pointer past it.
        const float clamped = juce::jlimit(0.0f, vrxt590::kKnobMax, v);
        return clamped * (kKnobTravel / vrxt590::kKnobMax) - 0.5f * kKnobTravel;
    }
    // The routing knob aims at its four lamps and sweeps between neighbours while gliding.
    int i = 0;
    float t = 0.0f;
    if (v < 0.0f)
    {
        i = 0;
        t = 0.0f;
    }
    else if (v > (float) vrxt590::kLastRouting)
    {
        i = vrxt590::kLastRouting - 1;
        t = 1.0f;
    }
    else
    {
        // The cap keeps i + 1 on a real lamp when v sits exactly on the last position. With a last
        // position of 3, v = 3 gives i = 2 and t = 1, while v = 1.25 gives i = 1 and t = 0.25.
        i = std::min((int) v, vrxt590::kLastRouting - 1);
        t = v - (float) i;
    }
    const auto& c = L::knobs[L::routingKnob];
    auto aim = [&](int row)
    {
        const auto& lamp = L::leds[(size_t) (L::firstRoutingLed + row)];
        // The arguments are swapped from the usual atan2(y, x) and y is negated because it grows
        // downwards, so a lamp straight above the knob gives 0 and one to its right gives 90.
        return juce::radiansToDegrees(std::atan2(lamp.x - c.x, c.y - lamp.y));
    };
    const float a = aim(i), b = aim(i + 1);
    // Plain interpolation of degrees. It takes the short way only while no two neighbouring lamps
    // lie on either side of straight down, where atan2 jumps between 180 and -180.
    return a + (b - a) * t;
}

// Both gradient points share x = 0, so the colour varies with height alone. y0 may lie below y1,
// as it does for the bottom lip, and beyond either end the end colour continues.
void fillVerticalGradient(juce::Graphics& g, const juce::Path& shape, juce::Colour top, float y0,
                          juce::Colour bottom, float y1)
{
    g.setGradientFill(juce::ColourGradient(top, 0.0f, y0, bottom, 0.0f, y1, false));
    g.fillPath(shape);
}

// The points must run in order around the outline; the last is joined back to the first.
juce::Path polygon(std::initializer_list<juce::Point<float>> points)
{
    juce::Path p;
    bool first = true;
    for (auto pt : points)
    {
        if (first)
            p.startNewSubPath(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    p.closeSubPath();
    return p;
}
} // namespace

void VRXT590Panel::updateScaledPhotos(int width, int height)
{
    // Size is the whole cache key, and both photographs are remade together so the lit one keeps
    // matching the dark one pixel for pixel.
    if (scaled.width == width && scaled.height == height)
        return;
    scaled.background = resampleImage(background, width, height);
    scaled.lit = resampleImage(litImage, width, height);
    scaled.width = width;
    scaled.height = height;
}

void VRXT590Panel::paint(juce::Graphics& g)
{
    paintView(g, view);
}

void VRXT590Panel::paintView(juce::Graphics& g, const ViewState& shown)
{
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);

    // The photographs come pre-scaled to the physical pixels the panel covers, so they are copied,
    // not resampled, on every paint.
    const float displayScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At least one pixel, because these sizes are divisors below and the target size of the
    // resampling.
    const int physicalWidth = std::max(1, juce::roundToInt((float) getWidth() * displayScale));
    const int physicalHeight = std::max(1, juce::roundToInt((float) getHeight() * displayScale));
    updateScaledPhotos(physicalWidth, physicalHeight);
    // Taken from the rounded sizes rather than from the display scale, so the image ends exactly
    // at the panel's edge. A width of 401 at scale 1.25 rounds to 501 pixels, and the factor is
    // 401 / 501, not 0.8.
    const auto photoToComponent = juce::AffineTransform::scale((float) getWidth() / (float) physicalWidth,
                                                               (float) getHeight() / (float) physicalHeight);
    if (scaled.background.isValid())
        g.drawImageTransformed(scaled.background, photoToComponent);
    else
        g.fillAll(juce::Colours::black);

    const float s = scale();
    // Everything drawn after this is in layout units; the photograph above is drawn in component
    // pixels.
    g.addTransform(juce::AffineTransform::scale(s));
    // The context now multiplies by s, so dividing by s here cancels it and the lit photograph
    // lands on the same pixels as the dark one.
    const auto photoToLayout = photoToComponent.scaled(1.0f / s);

    for (int k = 0; k < L::numKnobs; ++k)
    {
        const float f = k == L::routingKnob ? L::routingKnobScale : 1.0f;
        const juce::Point<float> centre{L::knobs[(size_t) k].x, L::knobs[(size_t) k].y};
        // The 80-unit box must hold all that is drawn for a knob. An ordinary pointer reaches
        // about 33 units from the centre with its highlight, within the box's 40; a longer pointer
        // needs a larger box or partial repaints will miss its tip.
        if (!g.clipRegionIntersects(
                juce::Rectangle<float>(80.0f * f, 80.0f * f).withCentre(centre).toNearestIntEdges()))
            continue;
        const float theta = juce::degreesToRadians(knobAngle(k, shown.knobValue[k]));
        // Unit vector for a clockwise angle from straight up: 0 degrees gives (0, -1) and 90
        // degrees gives (1, 0).
        const juce::Point<float> d{std::sin(theta), -std::cos(theta)};
        const auto p1 = centre + d * (kPointerInner * f);
        const auto p2 = centre + d * (kPointerOuter * f);
        g.setColour(kPointerHighlight);
        g.drawLine({p1 + kHighlightOffset, p2 + kHighlightOffset}, kHighlightWidth * f);
        // Drawn over the shifted highlight, which stays visible as a light edge at the lower
        // right. JUCE draws images with the opacity of the current colour, so ending on this
        // opaque one also keeps the switch images below solid.
        g.setColour(kPointer);
        g.drawLine({p1, p2}, kPointerWidth * f);
    }

    for (int i = 0; i < L::numLeds; ++i)
    {
        const float level = shown.ledLevel[i];
        if (level <= kLedVisible)
            continue;
        const auto& led = L::leds[(size_t) i];
        const float half = led.r + L::ledCopyMargin;
        // The 2 makes up for both floors, so the square reaches past the lamp's right and bottom
        // edges wherever its centre falls. With x = 100.7 and half = 10.25 it starts at 90, is 22
        // wide and ends at 112, beyond 110.95.
        const int size = (int) std::floor(2.0f * half) + 2;
        const juce::Rectangle<int> square((int) std::floor(led.x - half), (int) std::floor(led.y - half),
                                          size, size);
        if (!g.clipRegionIntersects(square) || !scaled.lit.isValid())
            continue;
        // The lamp is the lit photograph showing through its square, pixel-aligned with the dark one.
        juce::Graphics::ScopedSaveState state(g);
        // The clip and the opacity set next last only for this lamp; the saved state puts both
        // back before the next one.
        g.reduceClipRegion(square);
        // The level works as a cross-fade: at 0.5 the lit photograph covers the dark one by half.
        // Levels above 1 draw as 1.
        g.setOpacity(std::min(level, 1.0f));
        g.drawImageTransformed(scaled.lit, photoToLayout);
    }

    for (int i = 0; i < L::numSwitches; ++i)
    {
        const auto& sw = L::switches[(size_t) i];
        // The casts drop the fraction so that the corner sits on a whole layout unit.
        const juce::Rectangle<float> square((float) (int) (sw.x - kSwitchHalf),
                                            (float) (int) (sw.y - kSwitchHalf), 2.0f * kSwitchHalf,
                                            2.0f * kSwitchHalf);
        if (!g.clipRegionIntersects(square.toNearestIntEdges()))
            continue;
        g.drawImage(shown.switchDown[i] ? switchDownImage : switchUpImage, square,
                    juce::RectanglePlacement::stretchToFit);
    }

    for (int u = 0; u < 2; ++u)
        if (g.clipRegionIntersects(rect(L::displayOpening[(size_t) u]).getSmallestIntegerContainer()))
            paintDisplay(g, shown.displays[u], u);

    // Pressed states come from the snapshot, not from the members the mouse handlers set, so any
    // given view can be painted. The range checks protect the table lookups.
    if (shown.pressedKey >= 0 && shown.pressedKey < L::numKeys)
        drawKeyPress(g, rect(L::keys[(size_t) shown.pressedKey]));
    // Undoes the coding of mouseDown, where the sign is the direction and the size is the unit
    // plus one: -1, 1, -2 and 2 pick boxes 0, 1, 2 and 3.
    if (shown.pressedNudge != 0 && std::abs(shown.pressedNudge) <= 2)
        drawKeyPress(g, rect(L::nudge[(size_t) (2 * (std::abs(shown.pressedNudge) - 1) +
                                                (shown.pressedNudge > 0 ? 1 : 0))]));
    if (shown.pressedArrow != 0)
        drawKeyPress(g, rect(shown.pressedArrow < 0 ? L::programDownPressed : L::programUpPressed));

    const auto nameBox = rect(L::programNameBox);
    if (g.clipRegionIntersects(nameBox.getSmallestIntegerContainer()))
    {
        // The shadow goes under the text and the frame goes over both, so the order of these calls
        // matters.
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(kShadowAlpha), 0.0f, 31.4f,
                                               juce::Colours::transparentBlack, 0.0f, 44.3f, false));
        g.fillRect(nameBox);
        vrxs70::seg::drawText(g, shown.programName, L::programNameX, L::programNameY, L::programNameHeight,
                              L::programNameCells, vrxs70::seg::kOn, vrxs70::seg::kGhost, true);
        drawRecess(g, nameBox, kNameRecessDepth);
    }
}

void VRXT590Panel::paintDisplay(juce::Graphics& g, const DisplayView& v, int u) const
{
    const auto digits = rect(L::display[(size_t) u]);
    const auto opening = rect(L::displayOpening[(size_t) u]);

    g.setColour(kDisplayGlow);
    g.fillRect(digits.reduced(6.0f));

    // Trims the opening by 2 units on the left and right, 9 at the top and 1 at the bottom.
    const juce::Rectangle<float> window(opening.getX() + 2.0f, opening.getY() + 9.0f,
                                        opening.getWidth() - 4.0f, opening.getHeight() - 10.0f);
    // Starts where the 1.4-unit top wall of drawRecess ends, then fades out over the upper 30
    // percent of the window.
    const float shadowTop = window.getY() + 1.4f;
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(kShadowAlpha), 0.0f, shadowTop,
                                           juce::Colours::transparentBlack, 0.0f,
                                           shadowTop + 0.3f * window.getHeight(), false));
    g.fillRect(window);

    for (int p = 0; p < 4; ++p)
    {
        const float x = L::digitX[(size_t) p];
        const int bits = segmentBits(v.digit[p]);
        // Segment 7 has no bit in the character table, so it is answered by the dot flag of this
        // digit.
        auto isLit = [&](int segment)
        { return segment == kDecimalPoint ? v.dot[p] : ((bits >> segment) & 1) != 0; };
        // Three passes per digit: unlit segments, then halos, then cores. Halos thus spill over
        // unlit neighbours, and no halo of the same digit tints a core.
        for (int segment = 0; segment <= kDecimalPoint; ++segment)
            if (!isLit(segment))
                drawSegment(g, u, x, segment, kSegmentGhost, 0.0f);
        for (int segment = 0; segment <= kDecimalPoint; ++segment)
            if (isLit(segment))
            {
                drawSegment(g, u, x, segment, kSegmentHalo, kHaloWide);
                // The narrow halo lies on top of the wide one, so the glow is stronger near the
                // segment: about 19 percent cover outside and 34 percent where both overlap.
                drawSegment(g, u, x, segment, kSegmentHalo, kHaloNarrow);
            }
        for (int segment = 0; segment <= kDecimalPoint; ++segment)
            if (isLit(segment))
                drawSegment(g, u, x, segment, kSegmentCore, 0.0f);
    }

    drawRecess(g, window, kDisplayRecessDepth);
}

void VRXT590Panel::drawSegment(juce::Graphics& g, int unit, float x, int segment, juce::Colour colour,
                               float grow) const
{
    const float top = L::unitOffset[(size_t) (unit & 1)] + L::digitTop;
    const float bottom = L::unitOffset[(size_t) (unit & 1)] + L::digitBottom;
    const float height = bottom - top;
    const float mid = top + 0.5f * height;
    // Growth thickens a bar, but the tips below are set in by 0.6 of the thickness, so a halo is
    // wider and slightly shorter than its core.
    const float t = kSegmentThickness + grow;
    const float h = 0.5f * t;
    // Leans the digit to the right: no shift at the bottom, 4.5 units at half height and the full
    // 9 at the top.
    auto slanted = [&](float px, float py)
    { return juce::Point<float>(px + (bottom - py) * kDigitSlant / height, py); };

    juce::Path path;
    if (segment == kDecimalPoint)
    {
        // Half the growth is taken off the left and top below, so the dot's centre stays put as it
        // grows. The 36 is the slant of 9 times 4 written out, so it does not follow a change of
        // kDigitSlant.
        const float diameter = 7.2f + grow;
        // The bounding box already carries the slant at 4 units above the bottom (36 / 59).
        path.addEllipse(x + 20.4f + 36.0f / 59.0f - 0.5f * grow, bottom - 7.6f - 0.5f * grow, diameter,
                        diameter);
    }
    else if (segment == 0 || segment == 3 || segment == 6)
    {
        const float y = segment == 0 ? top + kSegmentInset : segment == 6 ? mid : bottom - kSegmentInset;
        // At the plain thickness of 6.5 each tip is set in by 3.9 units, leaving room at the
        // corners for the upright segments.
        const float xl = x - kSegmentHalfWidth + 0.6f * t, xr = x + kSegmentHalfWidth - 0.6f * t;
        path = polygon({slanted(xl, y), slanted(xl + h, y - h), slanted(xr - h, y - h), slanted(xr, y),
                        slanted(xr - h, y + h), slanted(xl + h, y + h)});
    }
    else
    {
        // Segments run clockwise from the top: 1 and 2 are on the right, 4 and 5 on the left, and
        // 1 and 5 are the upper pair.
        const bool right = segment == 1 || segment == 2;
        const bool upper = segment == 1 || segment == 5;
        const float xs = x + (right ? kSegmentHalfWidth : -kSegmentHalfWidth);
        const float y1 = upper ? top + kSegmentInset : mid;
        const float y2 = upper ? mid : bottom - kSegmentInset;
        const float yt = y1 + 0.6f * t, yb = y2 - 0.6f * t;
        path = polygon({slanted(xs, yt), slanted(xs + h, yt + h), slanted(xs + h, yb - h), slanted(xs, yb),
                        slanted(xs - h, yb - h), slanted(xs - h, yt + h)});
    }
    g.setColour(colour);
    g.fillPath(path);
}

void VRXT590Panel::drawKeyPress(juce::Graphics& g, juce::Rectangle<float> r) const
{
    constexpr float corner = 3.0f;
    g.setColour(juce::Colours::black.withAlpha(kPressFillAlpha));
    g.fillRoundedRectangle(r.getX() - 2.0f, r.getY() - 2.0f, std::max(r.getWidth() + 4.0f, 0.0f),
                           std::max(r.getHeight() + 4.0f, 0.0f), corner);
    g.setColour(juce::Colours::black.withAlpha(kPressOutlineAlpha));
    // The 2-unit stroke is centred 1 unit outside the box, so its outer edge meets the edge of the
    // fill, 2 units out.
    g.drawRoundedRectangle(r.getX() - 1.0f, r.getY() - 1.0f, std::max(r.getWidth() + 2.0f, 0.0f),
                           std::max(r.getHeight() + 2.0f, 0.0f), corner, 2.0f);
}

// Drawn after the window's contents, since the walls cover their edges. The four walls are mitred
// and share their inner corners, so a changed wall width must reach every polygon that uses it.
void drawRecess(juce::Graphics& g, juce::Rectangle<float> r, float d)
{
    // Unequal bevel: a wide lit left wall, thin top and right walls and a bottom lip.
    constexpr float topWall = 1.4f, rightWall = 1.1f, lip = 2.2f;
    constexpr float textureStep = 0.75f, textureAlpha = 0.035f;
    constexpr int textureSeed = 7;
    const float x = r.getX(), y = r.getY(), x2 = r.getRight(), y2 = r.getBottom();

    fillVerticalGradient(g, polygon({{x, y}, {x2, y}, {x2 - rightWall, y + topWall}, {x + d, y + topWall}}),
                         juce::Colour(0xff0d0d0e), y, juce::Colour(0xff111112), y + topWall);
    fillVerticalGradient(g, polygon({{x, y}, {x, y2}, {x + d, y2 - lip}, {x + d, y + topWall}}),
                         juce::Colour(0xff3c3e42), y, juce::Colour(0xff27282b), y2);
    // This wall shades from side to side, so it cannot use the vertical helper.
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff17181a), x2, 0.0f, juce::Colour(0xff1b1c1e),
                                           x2 - rightWall, 0.0f, false));
    g.fillPath(polygon({{x2, y}, {x2, y2}, {x2 - rightWall, y2 - lip}, {x2 - rightWall, y + topWall}}));
    fillVerticalGradient(g, polygon({{x, y2}, {x2, y2}, {x2 - rightWall, y2 - lip}, {x + d, y2 - lip}}),
                         juce::Colour(0xff45474b), y2, juce::Colour(0xff2e3033), y2 - lip);

    // Brushed texture on the lit wall; the fixed seed keeps it the same on every paint.
    if (y2 - lip > y + topWall)
    {
        juce::Random random(textureSeed);
        // Half-unit strips every 0.75 units, each with its own faint random opacity, stop short of
        // the top wall and the lip.
        for (float yy = y + topWall; yy < y2 - lip; yy += textureStep)
        {
            g.setColour(juce::Colours::white.withAlpha(textureAlpha * random.nextFloat()));
            g.fillRect(x + 0.5f, yy, d - 0.5f, 0.5f);
        }
    }

    g.setColour(juce::Colour(0xff060606).withAlpha(0.85f));
    juce::Path outline;
    outline.addRectangle(r);
    g.strokePath(outline, juce::PathStrokeType(0.5f));
    g.setColour(juce::Colour(0xff5c5c5c).withAlpha(0.5f));
    // Comes after the dark outline so that the light line along the bottom edge stays visible.
    g.fillRect(x + 0.5f, y2 - 0.5f, r.getWidth() - 1.0f, 0.5f);
}
