/*
 * Draws a progress line on the terminal, overwriting it in place with a carriage return. update
 * may be called after each block, since it limits how often it redraws, and finish draws the full
 * bar and ends the line.
 */
#include "Progress.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr int kBarWidth = 30;
constexpr double kRedrawSeconds = 0.1;

double now()
{
    return juce::Time::getMillisecondCounterHiRes() / 1000.0;
}
} // namespace

// At least one expected sample is assumed, so an empty render does not divide by zero.
Progress::Progress(double sampleRate, juce::int64 expectedSamples)
    : enabled(isatty(STDERR_FILENO) != 0), rate(sampleRate),
      expected(std::max<juce::int64>(1, expectedSamples)), started(now())
{
}

void Progress::update(juce::int64 samplesDone)
{
    if (enabled && now() - lastDraw >= kRedrawSeconds)
        draw(samplesDone);
}

void Progress::finish()
{
    if (!enabled)
        return;
    // Draws the expected total, so the bar shows 100% even if an automatic tail stopped early.
    draw(expected);
    std::fputc('\n', stderr);
}

void Progress::draw(juce::int64 done)
{
    lastDraw = now();
    const double fraction = juce::jlimit(0.0, 1.0, (double) done / (double) expected);
    // The floor of one millisecond keeps the speed finite on a very early draw.
    const double elapsed = std::max(1.0e-3, lastDraw - started);
    const double speed = ((double) done / rate) / elapsed;
    // With 240000 of 480000 samples done at 48 kHz after 2 seconds, the speed is 5 / 2 = 2.5 and 5
    // / 2.5 = 2 seconds are left.
    const double left = speed > 0.0 ? ((double) (expected - done) / rate) / speed : 0.0;
    const int filled = (int) (fraction * kBarWidth);
    const int secondsLeft = (int) std::ceil(std::max(0.0, left));

    std::string bar((size_t) filled, '#');
    bar.append((size_t) (kBarWidth - filled), '-');
    std::fprintf(stderr, "\r[%s] %3d%%  %6.1fx real time  %d:%02d left ", bar.c_str(),
                 (int) (fraction * 100.0), speed, secondsLeft / 60, secondsLeft % 60);
    std::fflush(stderr);
}
