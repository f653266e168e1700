// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/ViewState.h"
#include "keypad/Keypad.h"

#include <string>

// What a keypad's four-digit display reads, before it is fitted into the digits.
struct DisplayText
{
    std::string text;
    bool rightAligned = false; // numbers and entries sit at the right, messages at the left
};

// The keypad's text in priority order: error, message, entry, then the value its mode edits.
DisplayText displayText(const vrxs70::Keypad& keypad);

// Fits a text into four digits; a '.' lights the point of the digit before it.
void fillDigits(DisplayView& view, const DisplayText& text);

// The channel lamps, pitch lamp and the two indicators beside the display.
void fillIndicators(DisplayView& view, const vrxs70::Keypad& keypad);
