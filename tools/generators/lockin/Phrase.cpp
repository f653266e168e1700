// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/generators/lockin/Phrase.h"

#include <algorithm>
#include <cmath>

namespace lockindemo
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.6;
constexpr double kAttackSeconds = 0.005;
constexpr double kDecaySeconds = 0.09;
// The tail is faded to exactly zero, so the gaps hold true silence.
constexpr double kFadeSeconds = 0.03;

double envelope(double t)
{
    if (t < 0.0 || t >= Phrase::kNoteSeconds)
        return 0.0;
    double g = std::exp(-t / kDecaySeconds);
    if (t < kAttackSeconds)
        g *= t / kAttackSeconds;
    const double untilEnd = Phrase::kNoteSeconds - t;
    if (untilEnd < kFadeSeconds)
        g *= 0.5 - 0.5 * std::cos(kPi * untilEnd / kFadeSeconds);
    return g;
}
} // namespace

std::vector<float> synthesisePhrase(double sampleRate, int totalSamples)
{
    std::vector<float> out(static_cast<size_t>(std::max(totalSamples, 0)), 0.0f);
    for (int note = 0; note < Phrase::kNotes; ++note)
    {
        const int first = static_cast<int>(std::lround(Phrase::noteStart(note) * sampleRate));
        const int count = static_cast<int>(Phrase::kNoteSeconds * sampleRate);
        for (int i = 0; i < count && first + i < totalSamples; ++i)
        {
            const double t = i / sampleRate;
            // A touch of second harmonic makes each note read as a plucked string, not a sine.
            const double w = 2.0 * kPi * Phrase::kHz[note] * t;
            const double wave = 0.8 * std::sin(w) + 0.2 * std::sin(2.0 * w);
            out[static_cast<size_t>(first + i)] = static_cast<float>(kPeak * envelope(t) * wave);
        }
    }
    return out;
}

} // namespace lockindemo
