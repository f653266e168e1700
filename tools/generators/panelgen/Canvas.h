// Floating-point picture the panel artwork is painted into, with coverage masks and blur.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace panelgen
{

struct Rgb
{
    float r = 0, g = 0, b = 0;
};

inline Rgb operator*(Rgb c, float k)
{
    return {c.r * k, c.g * k, c.b * k};
}
inline Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb mix(Rgb a, Rgb b, float t)
{
    return a * (1.0f - t) + b * t;
}

// Premultiplied RGBA, 0..1 per channel, in pixels.
class Canvas
{
public:
    Canvas(int width, int height, bool opaque);

    int width() const { return w; }
    int height() const { return h; }

    // Paints colour with coverage a over pixel (x, y); coordinates must be inside.
    void over(int x, int y, Rgb colour, float a)
    {
        float* p = at(x, y);
        const float k = 1.0f - a;
        p[0] = colour.r * a + p[0] * k;
        p[1] = colour.g * a + p[1] * k;
        p[2] = colour.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
    // Adds light (for glows); alpha grows with it so it shows on a transparent canvas too.
    void add(int x, int y, Rgb colour)
    {
        float* p = at(x, y);
        p[0] += colour.r;
        p[1] += colour.g;
        p[2] += colour.b;
    }
    void scale(int x, int y, float k)
    {
        float* p = at(x, y);
        p[0] *= k;
        p[1] *= k;
        p[2] *= k;
    }
    Rgb colourAt(int x, int y) const
    {
        const float* p = at(x, y);
        return {p[0], p[1], p[2]};
    }
    float alphaAt(int x, int y) const { return at(x, y)[3]; }

    float* at(int x, int y)
    {
        return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    }
    const float* at(int x, int y) const
    {
        return &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    }

    // 8-bit image: RGB when the canvas is opaque, ARGB otherwise. Rounds to nearest.
    juce::Image toImage() const;

private:
    int w, h;
    bool opaque;
    std::vector<float> px;
};

// Coverage (0..1) over a pixel rectangle of the canvas.
struct Mask
{
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> a;

    Mask() = default;
    Mask(int x, int y, int width, int height)
        : x0(x), y0(y), w(width), h(height), a(size_t(width) * size_t(height))
    {
    }

    float get(int x, int y) const
    {
        x -= x0;
        y -= y0;
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return a[size_t(y) * size_t(w) + size_t(x)];
    }
};

// Rasterises a path given in pixels; the mask covers the path's bounds plus margin on every side.
Mask rasterise(const juce::Path& path, int margin);

// Three box passes approximate a gaussian of the given standard deviation (pixels).
void blur(Mask& m, float sigma);

// Paints colour through the mask (times opacity), shifted by (dx, dy) pixels.
void paintMask(Canvas& c, const Mask& m, Rgb colour, float opacity, int dx = 0, int dy = 0);

// Deterministic hash noise in [0, 1): the texture never depends on the clock or on drawing order.
float hashNoise(uint32_t x, uint32_t y, uint32_t seed);
// Smooth 1-D value noise in [-1, 1] along x, period of the lattice in pixels.
float valueNoise1(float x, uint32_t row, uint32_t seed);

} // namespace panelgen
