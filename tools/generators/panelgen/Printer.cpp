// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/Printer.h"

#include "tools/generators/panelgen/Shading.h"

namespace panelgen
{

// Sizes text by the height of its capitals instead of the font height, then paints it on the
// canvas. The constructor measures a capital H once at font height 100, outline divides by that
// ratio, and print turns the outline into a mask and inks it.
Printer::Printer(juce::Typeface::Ptr face) : typeface(std::move(face))
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(fontOfHeight(100.0f), "H", 0.0f, 0.0f);
    juce::Path p;
    glyphs.createPath(p);
    capRatio = p.getBounds().getHeight() / 100.0f;
}

juce::Font Printer::fontOfHeight(float height) const
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font(juce::FontOptions(typeface).withHeight(height));
#else
    return juce::Font(typeface).withHeight(height);
#endif
}

juce::Path Printer::outline(const juce::String& text, float capHeight, float x, float y, Align align) const
{
    const float capPx = capHeight * kPx;
    juce::GlyphArrangement glyphs;
    // With a ratio of 0.7, capitals 7 units tall are 14 pixels, so the font height is 20.
    glyphs.addLineOfText(fontOfHeight(capPx / capRatio), text, 0.0f, 0.0f); // baseline at 0
    juce::Path p;
    glyphs.createPath(p);
    const float advance = glyphs.getBoundingBox(0, -1, true).getWidth();
    float left = x * kPx;
    if (align == Align::centre)
        left -= 0.5f * advance;
    else if (align == Align::right)
        left -= advance;
    // Capitals rise from the baseline, so it sits half their height below y: for y = 50 and
    // 14-pixel capitals, at 107, with the tops at 93.
    p.applyTransform(juce::AffineTransform::translation(left, y * kPx + 0.5f * capPx));
    return p;
}

void Printer::print(Canvas& c, const juce::String& text, float capHeight, float x, float y, Align align,
                    Rgb colour, float opacity) const
{
    const auto p = outline(text, capHeight, x, y, align);
    if (p.isEmpty())
        return;
    auto m = rasterise(p, 2);
    paintMask(c, m, colour, opacity);
}

} // namespace panelgen
