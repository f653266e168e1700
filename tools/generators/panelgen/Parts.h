// The panel's hardware, each drawn procedurally at a position in layout units.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/generators/panelgen/Canvas.h"

namespace panelgen
{

// Black anodised, finely brushed aluminium plate with soft studio lighting.
void drawPlate(Canvas& c);
// Fine scratches and dust on the plate, the marks of a panel that has seen use.
void drawWear(Canvas& c);
// Darkens the corners a little, as a lens does; run last, on both panel pictures alike.
void vignette(Canvas& c);

void drawRackScrew(Canvas& c, float x, float y);
// Soft shadow of a disc or rounded box cast on the panel below and right of it.
void castShadow(Canvas& c, const juce::Path& shape, float sigma, float dx, float dy, float opacity);

// Knob of skirt radius r: knurled black skirt with a spun-aluminium cap (no pointer).
void drawKnob(Canvas& c, float x, float y, float r);

// Raised button filling box (x, y, w, h) with a recess around it; legend mask painted on the cap.
struct ButtonStyle
{
    Rgb cap;
    Rgb legend;
    float corner = 4.0f; // layout units
};
void drawButton(Canvas& c, float x, float y, float w, float h, const ButtonStyle& style,
                const juce::Path& legend);

// Dark smoked-glass window sunk into a bezel of the given width.
void drawWindow(Canvas& c, float x, float y, float w, float h, float bezel, Rgb tint);

// Lamp of radius r: bezel and domed lens. lit adds the lit lens and its glow, which never reaches
// beyond r + 2 from the centre.
void drawLamp(Canvas& c, float x, float y, float r, Rgb colour, bool lit);

// The fixed part of a toggle switch: washer, hex nut and bushing, centred at (x, y) in pixels. The
// lever pictures repeat it without the shadow, which the panel already has.
void drawToggleBase(Canvas& c, float cxPx, float cyPx, bool withShadow);
// The lever, pointing up or down from the bushing at (x, y) in pixels, with its shadow.
void drawToggleLever(Canvas& c, float cxPx, float cyPx, bool up);

// Thin printed line (layout units).
void printLine(Canvas& c, float x0, float y0, float x1, float y1, float width, float opacity = 0.8f);

} // namespace panelgen
