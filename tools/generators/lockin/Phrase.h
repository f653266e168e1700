// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace lockindemo
{

// A short rising arpeggio of plucked tones, one note per half second, with exact digital
// silence between the notes so loop points typed into a gap stay where they were typed.
struct Phrase
{
    static constexpr int kNotes = 4;
    static constexpr double kSlotSeconds = 0.5;
    static constexpr double kNoteSeconds = 0.35;
    static constexpr double kHz[kNotes] = {440.0, 554.37, 659.26, 880.0};

    static double noteStart(int note) { return note * kSlotSeconds; }
    static double length() { return kNotes * kSlotSeconds; }
};

// The phrase at `sampleRate`, followed by silence up to `totalSamples`.
std::vector<float> synthesisePhrase(double sampleRate, int totalSamples);

} // namespace lockindemo
