// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace panelgen
{

// Keeps an image as four floats per pixel, colour premultiplied by alpha, and supplies the steps
// that draw on it. A path becomes a coverage mask in rasterise, blur can soften that mask, and
// paintMask composites it in one colour; toImage finally rounds the canvas to 8 bits. The noise
// functions hold no state, so equal arguments give equal values.
Canvas::Canvas(int width, int height, bool isOpaque)
    : w(width), h(height), opaque(isOpaque), px(size_t(width) * size_t(height) * 4, 0.0f)
{
    if (opaque)
        for (size_t i = 3; i < px.size(); i += 4)
            px[i] = 1.0f;
}

namespace
{
uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

juce::Image Canvas::toImage() const
{
    // Left uncleared, because the loops below write every pixel.
    juce::Image image(opaque ? juce::Image::RGB : juce::Image::ARGB, w, h, false);
    juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float* p = at(x, y);
            if (opaque)
            {
                reinterpret_cast<juce::PixelRGB*>(data.getPixelPointer(x, y))
                    ->setARGB(255, toByte(p[0]), toByte(p[1]), toByte(p[2]));
            }
            else
            {
                // Premultiplied, like the canvas: a colour channel never exceeds its alpha.
                const uint8_t a = toByte(p[3]);
                // Alpha 0.5 rounds to 128, so a colour value of 0.6 (153) is cut to 128.
                auto c = [a](float v) { return std::min(toByte(v), a); };
                reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y))
                    ->setARGB(a, c(p[0]), c(p[1]), c(p[2]));
            }
        }
    return image;
}

Mask rasterise(const juce::Path& path, int margin)
{
    const auto b = path.getBounds().getSmallestIntegerContainer().expanded(margin);
    // At least one cell each way, so an empty path still gives a valid image and mask.
    Mask m(b.getX(), b.getY(), std::max(b.getWidth(), 1), std::max(b.getHeight(), 1));
    juce::Image image(juce::Image::SingleChannel, m.w, m.h, true);
    {
        // The inner scope ends the drawing context before the pixels are read back.
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        g.fillPath(path, juce::AffineTransform::translation(float(-m.x0), float(-m.y0)));
    }
    juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            m.a[size_t(y) * size_t(m.w) + size_t(x)] = *data.getPixelPointer(x, y) / 255.0f;
    return m;
}

namespace
{
// One box pass of the given radius over a line of n values spaced by stride.
void boxLine(float* v, int n, int stride, int radius, std::vector<float>& tmp)
{
    tmp.assign(size_t(n), 0.0f);
    const float norm = 1.0f / float(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < n)
            sum += v[i * stride];
    for (int i = 0; i < n; ++i)
    {
        tmp[size_t(i)] = sum * norm;
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0)
            sum -= v[out * stride];
        if (in < n)
            sum += v[in * stride];
    }
    for (int i = 0; i < n; ++i)
        v[i * stride] = tmp[size_t(i)];
}
} // namespace

void blur(Mask& m, float sigma)
{
    // Three box passes approximate a Gaussian; their summed variance is ((2r + 1)² - 1) / 4,
    // solved here for r. Sigma 2 gives 1.56, rounded to 2. Coverage spreads up to three radii,
    // here 6 cells, and what passes the mask's edge is lost, so rasterise needs a margin that
    // large.
    const int radius = std::max(1, int(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < m.h; ++y)
            boxLine(&m.a[size_t(y) * size_t(m.w)], m.w, 1, radius, tmp);
        for (int x = 0; x < m.w; ++x)
            boxLine(&m.a[size_t(x)], m.h, m.w, radius, tmp);
    }
}

void paintMask(Canvas& c, const Mask& m, Rgb colour, float opacity, int dx, int dy)
{
    for (int y = 0; y < m.h; ++y)
    {
        // Mask cells carry their own origin, which may lie off the canvas; such rows and columns
        // are skipped.
        const int cy = m.y0 + y + dy;
        if (cy < 0 || cy >= c.height())
            continue;
        for (int x = 0; x < m.w; ++x)
        {
            const int cx = m.x0 + x + dx;
            const float a = m.a[size_t(y) * size_t(m.w) + size_t(x)] * opacity;
            if (cx >= 0 && cx < c.width() && a > 0.0f)
                c.over(cx, cy, colour, std::min(a, 1.0f));
        }
    }
}

float hashNoise(uint32_t x, uint32_t y, uint32_t seed)
{
    // PCG-style integer mix.
    uint32_t v = x * 747796405u + y * 2891336453u + seed * 277803737u;
    // The top four bits choose the shift, from 4 to 19.
    v = ((v >> ((v >> 28u) + 4u)) ^ v) * 277803737u;
    v = (v >> 22u) ^ v;
    v = v * 2654435761u;
    v ^= v >> 15;
    // The upper 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return float(v >> 8) / 16777216.0f;
}

float valueNoise1(float x, uint32_t row, uint32_t seed)
{
    const float fl = std::floor(x);
    const float t = x - fl;
    // Going through a signed integer keeps negative positions defined: -0.25 gives cell -1, which
    // wraps to the largest unsigned value, and i + 1 wraps back to 0, so the noise runs on
    // unbroken across zero.
    const auto i = static_cast<uint32_t>(static_cast<int32_t>(fl));
    const float a = hashNoise(i, row, seed) * 2.0f - 1.0f;
    const float b = hashNoise(i + 1u, row, seed) * 2.0f - 1.0f;
    // This weight has zero slope at both ends, so neighbouring cells join without a kink.
    const float s = t * t * (3.0f - 2.0f * t);
    return a + (b - a) * s;
}

} // namespace panelgen
