// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryData.h"
#include "editor/PluginEditor.h"
#include "keypad/SevenSegment.h"

namespace
{
const juce::Colour kMenuBackground{0xff140303};
const juce::Colour kMenuTop{0xff2a0606};
const juce::Colour kMenuBottom{0xff120202};
const juce::Colour kMenuBorder{0xff050505};
const juce::Colour kMenuHighlight{0xff4a0a08};
const juce::Colour kMenuBright{0xffff3a20}; // highlighted or ticked items and the tick
// Multiplies the brightness of the lit segment colour, which leaves bright red for highlighted and
// ticked items.
constexpr float kMenuTextDim = 0.85f;       // brightness of ordinary items against lit segments
constexpr float kMenuTextHeight = 13.0f;
constexpr float kMenuTextLeft = 16.0f;
constexpr float kMenuFontHeight = 16.0f;
constexpr int kMenuItemHeight = 26;
// Shorter texts are sized as if they had this many cells, which gives the menu a minimum width.
constexpr int kMinMenuUnits = 12;
constexpr float kMenuUnitWidth = 10.92f;
constexpr float kMenuItemPadding = 44.0f;

const juce::Colour kGripBase{0xff12110f};
} // namespace

using LAF = VRXT590AudioProcessorEditor::LAF;

// The typeface comes from font data embedded in the binary; getPopupMenuFont() copes with a null
// result.
LAF::LAF()
    : typeface(juce::Typeface::createSystemTypefaceFor(BinaryData::Jost600_ttf,
                                                       (size_t) BinaryData::Jost600_ttfSize))
{
    setColour(juce::PopupMenu::backgroundColourId, kMenuBackground);
}

LAF::~LAF() = default;

// The gradient runs from top to bottom, and the 3 pixel border is drawn inside the bounds.
void LAF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.setGradientFill(juce::ColourGradient(kMenuTop, 0.0f, 0.0f, kMenuBottom, 0.0f, (float) height, false));
    g.fillAll();
    g.setColour(kMenuBorder);
    g.drawRect(0, 0, width, height, 3);
}

void LAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                            bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String&, const juce::Drawable*,
                            const juce::Colour*)
{
    // A separator is just the 8 pixel gap reserved by getIdealPopupMenuItemSize().
    if (isSeparator)
        return;
    const auto a = area.toFloat();
    const float cy = a.getY() + 0.5f * a.getHeight();

    // Disabled items get no highlight bar.
    if (isHighlighted && isActive)
    {
        g.setColour(kMenuHighlight);
        g.fillRect(a.getX() + 2.0f, a.getY() + 1.0f, std::max(a.getWidth() - 4.0f, 0.0f),
                   std::max(a.getHeight() - 2.0f, 0.0f));
    }

    const auto textColour = isHighlighted || isTicked
                                ? kMenuBright
                                : vrxs70::seg::kOn.withBrightness(
                                      std::min(1.0f, vrxs70::seg::kOn.getBrightness() * kMenuTextDim));
    // Centred on the item's middle line: in a 26 pixel item at y = 0, cy is 13 and the 13 pixel
    // text spans 6.5 to 19.5.
    vrxs70::seg::drawText(g, text, a.getX() + kMenuTextLeft, cy - 0.5f * kMenuTextHeight, kMenuTextHeight, 0,
                          textColour, vrxs70::seg::kGhost, false);

    if (isTicked)
    {
        // The tick is a dot from x = 5 to 10, clear of the text that starts at 16.
        g.setColour(kMenuBright);
        g.fillEllipse(a.getX() + 5.0f, cy - 2.5f, 5.0f, 5.0f);
    }
    if (hasSubMenu)
    {
        juce::Path arrow;
        // Points right, 6 pixels wide and 10 tall, with its tip 8 pixels from the item's right
        // edge.
        arrow.addTriangle(a.getRight() - 14.0f, cy - 5.0f, a.getRight() - 14.0f, cy + 5.0f,
                          a.getRight() - 8.0f, cy);
        g.setColour(textColour);
        g.fillPath(arrow);
    }
}

// Falls back to the default font at the same height when the embedded typeface did not load.
juce::Font LAF::getPopupMenuFont()
{
#if JUCE_MAJOR_VERSION >= 8
    if (typeface != nullptr)
        return juce::Font(juce::FontOptions(typeface).withHeight(kMenuFontHeight));
    return juce::Font(juce::FontOptions(kMenuFontHeight));
#else
    if (typeface != nullptr)
        return juce::Font(typeface).withHeight(kMenuFontHeight);
    return juce::Font(kMenuFontHeight);
#endif
}

// Sizes an item from its cell count. "Mod 1.5" counts 2 for the M, nothing for the point and 1 for
// each other character, so 7; that is raised to 12, and 12 x 10.92 + 44 gives 175 pixels after
// truncation.
void LAF::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int, int& idealWidth,
                                    int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 8;
        return;
    }
    // Counted the way the seven-segment text lays out: a point takes no cell, M and W take two.
    int units = 0;
    for (auto c : text)
    {
        if (c == '.')
            continue;
        // Upper-cased first so that m and w also count as two cells.
        const auto upper = juce::CharacterFunctions::toUpperCase(c);
        units += upper == 'M' || upper == 'W' ? 2 : 1;
    }
    idealWidth = (int) ((float) std::max(units, kMinMenuUnits) * kMenuUnitWidth + kMenuItemPadding);
    idealHeight = kMenuItemHeight;
}

// Draws three diagonals across the bottom right corner, at 0.28, 0.56 and 0.84 of the shorter
// side: 5.6, 11.2 and 16.8 pixels for a 20 pixel grip. The dark lines grow more opaque on hover
// and again while dragging.
void LAF::drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    const auto base = kGripBase.withAlpha(isMouseDragging ? 0.95f : isMouseOver ? 0.8f : 0.6f);
    const float s = (float) std::min(w, h);
    const float fw = (float) w, fh = (float) h;
    for (int i = 1; i <= 3; ++i)
    {
        const float d = (float) i * 0.28f * s;
        g.setColour(juce::Colours::white.withAlpha(0.45f));
        // A wider pale line, one pixel down and right, goes under each dark one and shows as a
        // light edge.
        g.drawLine(fw - d + 1.0f, fh, fw + 1.0f, fh - d, 2.0f);
        g.setColour(base);
        g.drawLine(fw - d, fh - 1.0f, fw, fh - d - 1.0f, 1.4f);
    }
}
