#pragma once

#include <juce_core/juce_core.h>

// Reads `text` as a plain decimal number ("12", "-3.5", "+.25") and nothing else: the whole text
// must be the number, with no exponent, separator, unit, infinity or NaN. Returns false otherwise.
bool parseDecimal(const juce::String& text, double& value);
