// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad/SevenSegment.h"

#include <array>
#include <cmath>

namespace vrxs70::seg
{
namespace
{
constexpr juce::juce_wchar kFirstMapped = 45; // '-'
constexpr juce::juce_wchar kLastMapped = 95;  // '_'

// Masks for code points 45 ('-') to 95 ('_'); 0 where the display has no pattern.
constexpr std::array<int, kLastMapped - kFirstMapped + 1> kMasks{
    0x40, 0x00, 0x52,                                           // - . /
    0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f, // 0 to 9
    0,    0,    0,    0,    0,    0,    0,                      // : ; < = > ? @
    0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71, 0x3d, 0x76, 0x06,       // A to I
    0x1e, 0x75, 0x38, 0x00, 0x54, 0x3f, 0x73, 0x67, 0x50,       // J to R (M is two cells)
    0x6d, 0x78, 0x3e, 0x1c, 0x00, 0x76, 0x6e, 0x5b,             // S to Z (W is two cells)
    0,    0,    0,    0,                                        // [ \ ] ^
    0x08,                                                       // _
};

constexpr int kMHalf = 0x37; // a b c e f: each half of an 'M'
constexpr int kWHalf = 0x3e; // b c d e f: each half of a 'W'

// Geometry in units of the character height.
constexpr float kStroke = 0.11f;
constexpr float kSlant = 0.153f;
constexpr float kWidth = 0.576f;
constexpr float kGap = 0.03f;
constexpr float kDotRadius = 0.065f;
constexpr float kDotOffset = 0.1f;
constexpr float kAdvance = 0.84f;

// Glow passes behind a lit cell: alpha and stroke growth in units of h, widest first.
constexpr float kGlowAlpha = 0.19f;
constexpr float kGlowWide = 0.1f;
constexpr float kGlowNarrow = 0.05f;

juce::juce_wchar upper(juce::juce_wchar c)
{
    return juce::CharacterFunctions::toUpperCase(c);
}
} // namespace

int maskFor(juce::juce_wchar c)
{
    c = upper(c);
    if (c < kFirstMapped || c > kLastMapped)
        return 0;
    return kMasks[static_cast<size_t>(c - kFirstMapped)];
}

std::vector<Cell> layoutCells(const juce::String& text)
{
    std::vector<Cell> cells;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        if (c == '.' && !cells.empty())
        {
            cells.back().point = true;
            continue;
        }
        const juce::juce_wchar u = upper(c);
        if (u == 'M' || u == 'W')
        {
            const int half = u == 'M' ? kMHalf : kWHalf;
            cells.push_back({half, false});
            cells.push_back({half, false});
        }
        else
        {
            cells.push_back({maskFor(u), false});
        }
    }
    return cells;
}

juce::Path charPath(float x, float y, float h, int mask, bool dot, float grow)
{
    juce::Path path;
    const float t = 0.5f * (kStroke * h + grow);
    const float s = kSlant * h;
    const float w = kWidth * h;
    const float gap = kGap * h;
    const float m = 0.5f * h;
    const float r = w - t;
    const float b = h - t;

    // Centre lines of a to g in the upright frame (u, v), v downwards from the cell top.
    const std::array<std::array<float, 4>, 7> lines{{
        {t + gap, t, r - gap, t},
        {r, t + gap, r, m - gap},
        {r, m + gap, r, b - gap},
        {t + gap, b, r - gap, b},
        {t, m + gap, t, b - gap},
        {t, t + gap, t, m - gap},
        {t + gap, m, r - gap, m},
    }};

    // The top of the cell leans right by s, the bottom not at all.
    auto slanted = [&](float u, float v) { return juce::Point<float>(x + u + (1.0f - v / h) * s, y + v); };

    for (size_t i = 0; i < lines.size(); ++i)
    {
        if ((mask & (1 << i)) == 0)
            continue;
        const auto& l = lines[i];
        const auto p1 = slanted(l[0], l[1]);
        const auto p2 = slanted(l[2], l[3]);
        const float len = std::max(p1.getDistanceFrom(p2), 0.001f);
        const auto d = (p2 - p1) / len;
        const juce::Point<float> n(-d.y, d.x);
        // Pointed hexagon: 45-degree ends leave a gap where two segments meet at a corner.
        path.startNewSubPath(p1);
        path.lineTo(p1 + d * t + n * t);
        path.lineTo(p2 - d * t + n * t);
        path.lineTo(p2);
        path.lineTo(p2 - d * t - n * t);
        path.lineTo(p1 + d * t - n * t);
        path.closeSubPath();
    }

    if (dot)
    {
        const float radius = kDotRadius * h + 0.5f * grow;
        const float cx = x + w + kDotOffset * h + (1.0f - b / h) * s;
        const float cy = y + b;
        path.addEllipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
    }
    return path;
}

void drawChar(juce::Graphics& g, float x, float y, float h, int mask, bool dot, juce::Colour colour,
              float grow)
{
    if (mask == 0 && !dot)
        return;
    g.setColour(colour);
    g.fillPath(charPath(x, y, h, mask, dot, grow));
}

void drawText(juce::Graphics& g, const juce::String& text, float x, float y, float h, int cells,
              juce::Colour on, juce::Colour ghost, bool drawGhost)
{
    const auto laid = layoutCells(text);
    if (cells == 0)
        cells = static_cast<int>(laid.size());
    const auto glow = on.withAlpha(kGlowAlpha);
    for (int k = 0; k < cells; ++k)
    {
        const float xk = x + static_cast<float>(k) * kAdvance * h;
        if (drawGhost)
            drawChar(g, xk, y, h, kAllSegments, false, ghost, 0.0f);
        if (k >= static_cast<int>(laid.size()))
            continue;
        const auto& cell = laid[static_cast<size_t>(k)];
        drawChar(g, xk, y, h, cell.mask, cell.point, glow, kGlowWide * h);
        drawChar(g, xk, y, h, cell.mask, cell.point, glow, kGlowNarrow * h);
        drawChar(g, xk, y, h, cell.mask, cell.point, on, 0.0f);
    }
}

} // namespace vrxs70::seg
