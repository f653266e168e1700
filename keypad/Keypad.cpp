// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad/Keypad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vrxs70
{
namespace
{
using vrxt590::kDelayGridPerMs;
using vrxt590::kDelayMaxMs;
using vrxt590::kDelayStepMs;
using vrxt590::kMaxDelaySamples; // the last loop point
using vrxt590::kPitchGrid;
using vrxt590::kPitchMax;
using vrxt590::kPitchMin;
using vrxt590::kPitchStep;
using vrxt590::kSamplesPerMs; // loop points are in internal samples

constexpr double kMaxFormatted = 1.0e15; // keeps llround far from overflow

// A number typed on the keypad: its digits as an integer and how many of them follow the '*'.
struct ParsedEntry
{
    bool valid = false;
    bool hasPoint = false;
    std::int64_t digits = 0;
    int decimals = 0;
};

// Hand-rolled rather than strtod: the host's C locale may use ',' as the decimal separator.
ParsedEntry parseEntry(const std::string& entry)
{
    ParsedEntry parsed;
    int digitCount = 0;
    for (const char c : entry)
    {
        if (c == '*')
        {
            if (parsed.hasPoint)
                return parsed;
            parsed.hasPoint = true;
        }
        else if (c >= '0' && c <= '9')
        {
            if (++digitCount > Keypad::kMaxDigits)
                return parsed;
            parsed.digits = parsed.digits * 10 + (c - '0');
            if (parsed.hasPoint)
                ++parsed.decimals;
        }
        else
        {
            return parsed;
        }
    }
    parsed.valid = digitCount > 0;
    return parsed;
}

double powerOfTen(int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return p;
}

// scaled is the value already multiplied by 10^decimals.
std::string fixedText(double scaled, int decimals)
{
    const std::int64_t n = scaled > 0.0 ? std::llround(std::min(scaled, kMaxFormatted)) : 0;
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    std::string text = std::to_string(n / unit);
    if (decimals > 0)
    {
        std::string fraction = std::to_string(n % unit);
        text += '.';
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += fraction;
    }
    return text;
}
} // namespace

Keypad::Keypad(KeypadHost hostIn, bool upperPairIn) : upperPair(upperPairIn), host(std::move(hostIn)) {}

char Keypad::channelLetter(int ch) const
{
    if (upperPair)
        return ch == 0 ? 'c' : 'd';
    return ch == 0 ? 'A' : 'b';
}

Store& Keypad::selectedStore()
{
    // storeIndex is a public field; never index outside the nine memories.
    return stores[std::clamp(storeIndex, 1, kStoreCount) - 1];
}

void Keypad::press(char key)
{
    if (error)
    {
        error = false;
        entry.clear();
        // Any other key only dismisses the error.
        if (key != 'A' && key != 'B' && key != 'C')
            return;
    }

    messageMs = 0.0;

    if (storeArmed)
    {
        storeArmed = false;
        if (key >= '1' && key <= '9')
        {
            storeIndex = key - '0';
            recallStore(storeIndex);
            message = std::string("Str.") + key;
            messageMs = kMessageMs;
            return;
        }
        if (key == '0')
        {
            for (Store& store : stores)
                store = Store{};
            recallStore(storeIndex);
            message = "Str.0";
            messageMs = kMessageMs;
            return;
        }
        // Any other key cancels the prompt and acts as usual.
    }

    const bool locked = host.getUnitMode(channel) != 0;

    switch (key)
    {
    case 'A':
        pressChannelKey(0);
        break;
    case 'B':
        pressChannelKey(1);
        break;
    case 'C':
        mode = kModePitch;
        entry.clear();
        break;
    case 'D':
        entry.clear();
        if (locked)
        {
            host.loop(channel);
            message = std::string("LP-") + channelLetter(channel);
            messageMs = kMessageMs;
        }
        else
        {
            storeArmed = true;
            message = std::string("Str.") + static_cast<char>('0' + std::clamp(storeIndex, 1, kStoreCount));
            messageMs = kPromptMs;
        }
        break;
    case '#':
        if (!entry.empty())
        {
            commitEntry();
        }
        else if (locked)
        {
            host.play(channel);
            message = std::string("tr.-") + channelLetter(channel);
            messageMs = kMessageMs;
        }
        break;
    case '*':
        if (entry.find('*') != std::string::npos)
            reject();
        else
            entry += '*';
        break;
    default:
        if (key >= '0' && key <= '9')
            appendToEntry(key);
        break;
    }
}

void Keypad::pressChannelKey(int k)
{
    if (host.getUnitMode(k) != 0)
    {
        // The first press after a lock (or on the other channel) edits the loop start; pressing
        // the same locked channel again flips between start and end.
        int next = 0;
        if (k == channel && mode == kModeLoopPoint && loopToggleArmed)
            next = loopPoint == 0 ? 1 : 0;
        loopPoint = next;
        loopToggleArmed = true;
    }
    channel = k;
    const bool lockedNow = host.getUnitMode(k) != 0;
    entry.clear();
    mode = lockedNow ? kModeLoopPoint : kModeDelay;
}

void Keypad::appendToEntry(char digit)
{
    entry += digit;
    const auto digits = std::count_if(entry.begin(), entry.end(), [](char c) { return c != '*'; });
    if (digits > kMaxDigits)
        reject();
}

void Keypad::commitEntry()
{
    const ParsedEntry parsed = parseEntry(entry);
    if (!parsed.valid)
    {
        reject();
        return;
    }
    entry.clear();

    // Dividing the digits by a power of ten rounds only once, so "1*5" is exactly 1.5. A '*'
    // entry is in seconds for delays and loop points; folding the 1000 into the numerator keeps
    // those exact too.
    const double digits = static_cast<double>(parsed.digits);
    const double divisor = powerOfTen(parsed.decimals);

    if (mode == kModePitch)
    {
        const double ratio = digits / divisor;
        if (ratio < kPitchMin || ratio > kPitchMax)
        {
            reject();
            return;
        }
        host.setPitch(channel, ratio);
        saveCurrentToStore();
        return;
    }

    const double ms = parsed.hasPoint ? digits * 1000.0 / divisor : digits;
    if (ms < 0.0 || ms > kDelayMaxMs)
    {
        reject();
        return;
    }
    if (mode == kModeLoopPoint)
    {
        // Loop points only go to the unit; the memories hold delays and pitches.
        const std::int64_t samples = std::llround(ms * kSamplesPerMs);
        if (loopPoint == 0)
            host.setLoopStart(channel, samples);
        else
            host.setLoopEnd(channel, samples);
        return;
    }
    host.setDelay(channel, ms); // the parameter snaps it to its grid
    saveCurrentToStore();
}

void Keypad::recallStore(int n)
{
    const Store& store = stores[std::clamp(n, 1, kStoreCount) - 1];
    for (int i = 0; i < 2; ++i)
    {
        host.setDelay(i, store.delay[i]);
        host.setPitch(i, store.pitch[i]);
    }
}

void Keypad::reject()
{
    error = true;
    entry.clear();
}

void Keypad::saveCurrentToStore()
{
    Store& store = selectedStore();
    for (int i = 0; i < 2; ++i)
    {
        store.delay[i] = host.getDelay(i);
        store.pitch[i] = host.getPitch(i);
    }
}

void Keypad::stepOnce(int direction, double heldMs)
{
    if (mode == kModeLoopPoint)
    {
        // The step starts at 1 ms and doubles every further 500 ms held, up to 500 ms.
        const double growth = std::exp2(heldMs / kLoopStepDoublingMs);
        const double maxGrowth = static_cast<double>(kMaxLoopStep) / kSamplesPerMs;
        const std::int64_t step = growth < maxGrowth ? std::llround(growth * kSamplesPerMs) : kMaxLoopStep;
        const std::int64_t current = loopPoint == 0 ? host.getLoopStart(channel) : host.getLoopEnd(channel);
        // Clamped to the frozen memory like a typed loop point: the read-out shows a request at
        // once, so an unclamped hold would run the display far past the memory's end.
        const std::int64_t next = std::clamp<std::int64_t>(current + direction * step, 0, kMaxDelaySamples);
        if (loopPoint == 0)
            host.setLoopStart(channel, next);
        else
            host.setLoopEnd(channel, next);
        return;
    }

    if (mode == kModePitch)
    {
        double v = host.getPitch(channel) + direction * kPitchStep;
        if (v < kPitchMin)
            v = kPitchMin;
        else if (v > kPitchMax)
            v = kPitchMax;
        else
            v = std::round(v * kPitchGrid) / kPitchGrid;
        host.setPitch(channel, v);
        saveCurrentToStore();
        return;
    }

    double v = host.getDelay(channel) + direction * kDelayStepMs;
    if (v < 0.0)
        v = 0.0;
    else if (v > kDelayMaxMs)
        v = kDelayMaxMs;
    else
        v = std::round(v * kDelayGridPerMs) / kDelayGridPerMs;
    host.setDelay(channel, v);
    saveCurrentToStore();
}

void Keypad::tick(double elapsedMs)
{
    // A clock that went backwards (or garbage) must not lengthen messages or undo credit.
    if (!(elapsedMs > 0.0))
        elapsedMs = 0.0;

    clockMs += elapsedMs;

    if (messageMs > 0.0)
    {
        messageMs -= elapsedMs;
        if (messageMs <= 0.0)
        {
            messageMs = 0.0;
            storeArmed = false; // the prompt ends with its message
        }
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        const int m = host.getUnitMode(ch);
        if ((m != 0) != (lastUnitMode[ch] != 0))
        {
            if (m != 0)
            {
                // A fresh lock takes over the keypad for its loop points. A half-typed number
                // or a pending memory prompt belonged to what was selected before, so drop it.
                channel = ch;
                loopToggleArmed = false;
                mode = kModeLoopPoint;
                loopPoint = 0;
                entry.clear();
                storeArmed = false;
                message = std::string("Loc.") + channelLetter(ch);
                messageMs = kLockNoticeMs;
            }
            else if (channel == ch && mode == kModeLoopPoint)
            {
                mode = kModeDelay;
                entry.clear(); // a loop point being typed must not land as a delay
            }
        }
        lastUnitMode[ch] = m;
    }

    if (nudgeDirection != 0)
    {
        nudgeHeldMs += elapsedMs;
        if (nudgeHeldMs > kRepeatDelayMs)
        {
            const double rate = mode == kModeDelay ? kDelayRepeatPerSecond : kOtherRepeatPerSecond;
            nudgeCredit += rate * elapsedMs / 1000.0;
            while (nudgeCredit >= 1.0)
            {
                nudgeCredit -= 1.0;
                stepOnce(nudgeDirection, nudgeHeldMs - kRepeatDelayMs);
            }
        }
    }
}

void Keypad::beginNudge(int direction)
{
    nudgeDirection = (direction > 0) - (direction < 0);
    nudgeHeldMs = 0.0;
    nudgeCredit = 0.0;
    if (nudgeDirection != 0)
        stepOnce(nudgeDirection, 0.0);
}

void Keypad::endNudge()
{
    nudgeDirection = 0;
}

void Keypad::reset()
{
    entry.clear();
    error = false;
    storeArmed = false;
    messageMs = 0.0;
    mode = kModeDelay;
    channel = 0;
}

std::string Keypad::formatNumber(double value, bool threeDecimals)
{
    if (threeDecimals)
        return fixedText(value * 1000.0, 3);
    if (value < 999.5)
        return fixedText(value, 0);
    // Seconds. Scaling the millisecond value directly (not value / 1000 * 1000) avoids a second
    // rounding that could turn 999.5 into 999.
    if (value < 9999.5)
        return fixedText(value, 3);
    return fixedText(value / 10.0, 2);
}

} // namespace vrxs70
