// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ImageScaling.h"

#include <cmath>
#include <vector>

namespace
{
// For each target index, the source indices it covers and their weights (summing to 1).
struct Tap
{
    int first = 0;
    std::vector<float> weights;
};

// Splits the source into targetSize equal spans and weights each source index by how much of it
// lies in the span. Shrinking 5 to 2 gives a step of 2.5: target 0 takes indices 0 to 2 with
// weights 0.4, 0.4, 0.2, and target 1 takes indices 2 to 4 with 0.2, 0.4, 0.4. Both sizes must be
// above zero.
std::vector<Tap> boxTaps(int sourceSize, int targetSize)
{
    std::vector<Tap> taps((size_t) targetSize);
    const double step = (double) sourceSize / targetSize;
    for (int t = 0; t < targetSize; ++t)
    {
        const double begin = t * step, end = (t + 1) * step;
        const int first = (int) std::floor(begin);
        // Rounding can push the last span's end just past the source, so the index is held inside
        // the image.
        const int last = std::min(sourceSize - 1, (int) std::ceil(end) - 1);
        Tap& tap = taps[(size_t) t];
        tap.first = first;
        for (int s = first; s <= last; ++s)
        {
            // Overlap of the span with the pixel's own interval from s to s + 1; edge pixels give
            // a fraction, inner ones 1.
            const double cover = std::min(end, s + 1.0) - std::max(begin, (double) s);
            tap.weights.push_back((float) (cover / step));
        }
    }
    return taps;
}

// Adds weight x one source row (as red, green, blue) to the sums.
template <typename Pixel>
void accumulateRow(const juce::Image::BitmapData& in, int y, float weight, std::vector<float>& sums)
{
    // Pixel must match the bitmap's format, since the row's bytes are read through a cast, and
    // sums needs three floats per source column.
    const juce::uint8* p = in.getLinePointer(y);
    float* acc = sums.data();
    for (int x = 0; x < in.width; ++x, p += in.pixelStride, acc += 3)
    {
        const auto& px = *reinterpret_cast<const Pixel*>(p);
        acc[0] += weight * px.getRed();
        acc[1] += weight * px.getGreen();
        acc[2] += weight * px.getBlue();
    }
}

juce::Image stretched(const juce::Image& source, int width, int height)
{
    juce::Image out(juce::Image::RGB, width, height, false);
    juce::Graphics g(out);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(source, juce::Rectangle<float>(0.0f, 0.0f, (float) width, (float) height),
                juce::RectanglePlacement::stretchToFit);
    return out;
}
} // namespace

juce::Image resampleImage(const juce::Image& source, int width, int height)
{
    // The null image returned here is what callers detect with isValid().
    if (!source.isValid() || width <= 0 || height <= 0)
        return {};
    // JUCE images share their pixels by reference, so this hands back the source's own data, not a
    // copy.
    if (width == source.getWidth() && height == source.getHeight())
        return source;
    // One enlarged axis is enough to leave the box filter, even if the other shrinks.
    if (width > source.getWidth() || height > source.getHeight())
        return stretched(source, width, height);

    // The weights depend on one axis at a time, so they are worked out once and reused for all
    // rows and columns.
    const auto columns = boxTaps(source.getWidth(), width);
    const auto rows = boxTaps(source.getHeight(), height);

    const juce::Image::BitmapData in(source, juce::Image::BitmapData::readOnly);
    juce::Image out(juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData dst(out, juce::Image::BitmapData::writeOnly);

    // One target row at a time: sum the covered source rows, then the covered columns.
    std::vector<float> rowSum((size_t) source.getWidth() * 3);
    for (int ty = 0; ty < height; ++ty)
    {
        std::fill(rowSum.begin(), rowSum.end(), 0.0f);
        const Tap& rowTap = rows[(size_t) ty];
        for (size_t i = 0; i < rowTap.weights.size(); ++i)
        {
            const float w = rowTap.weights[i];
            const int sy = rowTap.first + (int) i;
            if (source.getFormat() == juce::Image::RGB)
                accumulateRow<juce::PixelRGB>(in, sy, w, rowSum);
            else if (source.getFormat() == juce::Image::ARGB)
                accumulateRow<juce::PixelARGB>(in, sy, w, rowSum);
            else
                accumulateRow<juce::PixelAlpha>(in, sy, w, rowSum);
        }
        for (int tx = 0; tx < width; ++tx)
        {
            const Tap& colTap = columns[(size_t) tx];
            float r = 0.0f, g = 0.0f, b = 0.0f;
            for (size_t i = 0; i < colTap.weights.size(); ++i)
            {
                // Three floats per source column, in the order accumulateRow wrote them.
                const float* acc = rowSum.data() + 3 * (colTap.first + (int) i);
                r += colTap.weights[i] * acc[0];
                g += colTap.weights[i] * acc[1];
                b += colTap.weights[i] * acc[2];
            }
            // The float weights may sum to a hair over 1, so the rounded value is clamped before
            // it is narrowed to a byte.
            auto byte = [](float v) { return (juce::uint8) juce::jlimit(0, 255, (int) std::lround(v)); };
            dst.setPixelColour(tx, ty, juce::Colour(byte(r), byte(g), byte(b)));
        }
    }
    return out;
}
