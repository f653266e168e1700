// Renders the panel pictures and lever images from the layout tables.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace panelgen
{

struct Artwork
{
    juce::Image panelDark;  // 4184 x 1720 RGB, every lamp dark
    juce::Image panelLit;   // the same with every lamp lit
    juce::Image switchUp;   // 124 x 124 ARGB lever pointing up
    juce::Image switchDown; // and down
};

// Deterministic: the same typeface always gives the same pixels.
Artwork renderArtwork(juce::Typeface::Ptr typeface);

// The panel with every table's hit areas and centres drawn over it, for checking the artwork.
juce::Image renderDebugOverlay(const juce::Image& panel);

} // namespace panelgen
