// Slanted, glowing seven-segment text drawn with vector paths (program name, menu items).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace vrxs70::seg
{

inline const juce::Colour kOn{0xffff2a14};    // lit segments
inline const juce::Colour kGhost{0xff2a0605}; // unlit segments behind the lit ones

// Segment mask bits 0..6 = a (top), b, c, d (bottom), e, f, g (middle).
inline constexpr int kAllSegments = 0x7f;

struct Cell
{
    int mask = 0;
    bool point = false;
};

// Mask of one character (case-insensitive); 0 for anything without a pattern. 'M' and 'W' need two
// cells and are handled by layoutCells, so they give 0 here.
int maskFor(juce::juce_wchar c);

// Cells of a text: a '.' after a cell lights that cell's point; 'M' and 'W' take two cells.
std::vector<Cell> layoutCells(const juce::String& text);

// Outline of one cell whose top-left reference point is (x, y) and height h; grow thickens the strokes.
juce::Path charPath(float x, float y, float h, int mask, bool dot, float grow);

void drawChar(juce::Graphics& g, float x, float y, float h, int mask, bool dot, juce::Colour colour,
              float grow);

// Draws `cells` positions (0 = as many as the text yields), each 0.84 h wide.
void drawText(juce::Graphics& g, const juce::String& text, float x, float y, float h, int cells,
              juce::Colour on, juce::Colour ghost, bool drawGhost);

} // namespace vrxs70::seg
