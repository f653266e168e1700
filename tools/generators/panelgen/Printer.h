// Panel legends: text in the panel font turned into coverage masks.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/generators/panelgen/Canvas.h"

namespace panelgen
{

enum class Align
{
    left,
    centre,
    right
};

// Cream screen-print ink of the legends.
inline constexpr Rgb kInk{0.88f, 0.84f, 0.72f};

class Printer
{
public:
    explicit Printer(juce::Typeface::Ptr typeface);

    // Outline in pixels of text whose capital letters are capHeight layout units tall, placed with its
    // capitals vertically centred on y and aligned on x.
    juce::Path outline(const juce::String& text, float capHeight, float x, float y, Align align) const;

    void print(Canvas& c, const juce::String& text, float capHeight, float x, float y, Align align,
               Rgb colour = kInk, float opacity = 0.93f) const;

private:
    juce::Font fontOfHeight(float height) const;

    juce::Typeface::Ptr typeface;
    float capRatio = 0.7f; // cap height / font height, measured from the typeface
};

} // namespace panelgen
