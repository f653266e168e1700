// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_graphics/juce_graphics.h>

// Shrinks an image to width x height by averaging the source area under each target pixel (a box
// filter with fractional coverage), which keeps fine detail from aliasing at large reductions.
// Sizes at or above the source's are drawn with the framework's high-quality resampling instead.
juce::Image resampleImage(const juce::Image& source, int width, int height);
