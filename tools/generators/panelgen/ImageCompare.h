// Tolerant comparison of two pictures: font rasterisation and float rounding may move a few pixels by a
// level or two between compilers, which must not count as a change of artwork.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace panelgen
{

struct Comparison
{
    bool sameShape = false;   // size and alpha-ness agree
    int maxDifference = 0;    // largest channel difference, 0..255
    double fractionOff = 0.0; // share of pixels with a channel off by more than kLevelTolerance

    static constexpr int kLevelTolerance = 2;
    static constexpr double kFractionTolerance = 5e-4;

    bool matches() const { return sameShape && fractionOff <= kFractionTolerance; }
    juce::String describe() const;
};

Comparison compareImages(const juce::Image& a, const juce::Image& b);

} // namespace panelgen
