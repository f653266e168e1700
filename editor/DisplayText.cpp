// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DisplayText.h"

#include <cmath>

namespace
{
// Turns the keypad's state into the contents of a four-digit display. displayText picks one text
// by priority: an error, then a timed message, then typed digits, then the value of the current
// mode. fillDigits lays that text into cells, attaching each point to the character before it, and
// fillIndicators sets lamps and arrows from the keypad alone.
constexpr double kBlinkPeriodMs = 250.0; // channel lamp blinks at 4 Hz while digits are typed
constexpr int kMaxCollected = 8;
constexpr int kDigits = 4;
} // namespace

DisplayText displayText(const vrxs70::Keypad& k)
{
    using vrxs70::Keypad;
    if (k.error)
        return {" Err", false};
    if (k.messageMs > 0.0)
        return {k.message, false};
    if (!k.entry.empty())
    {
        std::string text = k.entry;
        for (auto& c : text)
            if (c == '*')
                c = '.';
        // A point needs a digit to sit on, or fillDigits would drop it: a typed "*5" becomes ".5"
        // and then "0.5".
        if (text.front() == '.')
            text.insert(text.begin(), '0');
        return {text, true};
    }
    switch (k.mode)
    {
    case Keypad::kModePitch:
        return {Keypad::formatNumber(k.host.getPitch(k.channel), true), true};
    case Keypad::kModeLoopPoint:
    {
        // Loop points are held in samples and shown in milliseconds.
        const auto samples = k.loopPoint == 0 ? k.host.getLoopStart(k.channel) : k.host.getLoopEnd(k.channel);
        return {Keypad::formatNumber((double) samples / vrxt590::kSamplesPerMs, false), true};
    }
    default:
        return {Keypad::formatNumber(k.host.getDelay(k.channel), false), true};
    }
}

// Right-aligned "12.5" gives a blank, '1', '2' with its dot lit, and '5'.
void fillDigits(DisplayView& v, const DisplayText& t)
{
    for (int p = 0; p < kDigits; ++p)
    {
        v.digit[p] = ' ';
        v.dot[p] = false;
    }

    if (!t.rightAligned)
    {
        int filled = 0;
        for (char c : t.text)
        {
            if (c == '.')
            {
                if (filled > 0)
                    v.dot[filled - 1] = true;
                continue;
            }
            v.digit[filled++] = c;
            if (filled == kDigits)
                break;
        }
        return;
    }

    char chars[kMaxCollected];
    bool dots[kMaxCollected] = {};
    int n = 0;
    for (char c : t.text)
    {
        if (c == '.')
        {
            if (n > 0)
                dots[n - 1] = true;
            continue;
        }
        if (n == kMaxCollected)
            break;
        chars[n++] = c;
    }
    // Longer texts keep their first four characters: "12345" shows as 1234.
    const int shown = std::min(n, kDigits);
    for (int i = 0; i < shown; ++i)
    {
        v.digit[kDigits - shown + i] = chars[i];
        v.dot[kDigits - shown + i] = dots[i];
    }
}

void fillIndicators(DisplayView& v, const vrxs70::Keypad& k)
{
    using vrxs70::Keypad;
    // Lit for the first 125 ms of each 250 ms; with nothing typed, the channel's lamp stays on
    // steadily.
    const bool blink = std::fmod(k.clockMs, kBlinkPeriodMs) < 0.5 * kBlinkPeriodMs;
    const bool entryEmpty = k.entry.empty();
    v.lampA = k.channel == 0 && (blink || entryEmpty);
    v.lampB = k.channel == 1 && (blink || entryEmpty);
    v.lampC = k.mode == Keypad::kModePitch;
    // A running message hides the loop-point arrow, where up marks the start and down the end. A
    // nudge lights its arrow regardless.
    const bool showLoopPoint = k.mode == Keypad::kModeLoopPoint && k.messageMs <= 0.0;
    v.up = k.nudgeDirection > 0 || (showLoopPoint && k.loopPoint == 0);
    v.down = k.nudgeDirection < 0 || (showLoopPoint && k.loopPoint == 1);
}
