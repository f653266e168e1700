// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/panelgen/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

namespace panelgen
{

// Compares two pictures pixel by pixel and words the result for a report. compareImages fills a
// Comparison, and describe() turns it into one line with the verdict of matches(). Once the shapes
// agree, that verdict rests on fractionOff alone, so a few pixels may differ strongly and still
// pass: a 124 x 124 picture may have 7 of its 15376 pixels off, but not 8.
juce::String Comparison::describe() const
{
    if (!sameShape)
        return "size or format differs";
    return "max difference " + juce::String(maxDifference) + ", " + juce::String(fractionOff * 100.0, 4) +
           "% of pixels off by more than " + juce::String(kLevelTolerance) +
           (matches() ? " (match)" : " (MISMATCH)");
}

Comparison compareImages(const juce::Image& a, const juce::Image& b)
{
    Comparison r;
    // An invalid image, such as a file that failed to load, returns with sameShape still false and
    // so never matches.
    if (!a.isValid() || !b.isValid() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        a.hasAlphaChannel() != b.hasAlphaChannel())
        return r;
    r.sameShape = true;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    long long off = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = da.getPixelColour(x, y).getPixelARGB();
            const auto cb = db.getPixelColour(x, y).getPixelARGB();
            const int d = std::max({std::abs(int(ca.getAlpha()) - int(cb.getAlpha())),
                                    std::abs(int(ca.getRed()) - int(cb.getRed())),
                                    std::abs(int(ca.getGreen()) - int(cb.getGreen())),
                                    std::abs(int(ca.getBlue()) - int(cb.getBlue()))});
            // The largest difference is only reported; it does not affect matches().
            r.maxDifference = std::max(r.maxDifference, d);
            off += d > Comparison::kLevelTolerance ? 1 : 0;
        }
    r.fractionOff = double(off) / (double(a.getWidth()) * double(a.getHeight()));
    return r;
}

} // namespace panelgen
