// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Controls.h"
#include "keypad/Keypad.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vrxs70::test
{

// Stands in for the parameters and the engine unit of one pair. Setters behave like the real
// parameters (float storage, clamped to the range, snapped to the step), so memories read back
// what a processor would hold. Every write is logged; reads are not.
struct FakePair
{
    double delay[2] = {100.0, 200.0};
    double pitch[2] = {1.0, 1.0};
    int unitMode[2] = {0, 0};
    std::int64_t loopStart[2] = {0, 0};
    std::int64_t loopEnd[2] = {0, 0};
    int playCount[2] = {0, 0};
    int loopCount[2] = {0, 0};

    double lastDelayArg = -1.0; // the value as handed over, before snapping
    double lastPitchArg = -1.0;
    std::vector<std::string> writes;

    static double snap(double v, double lo, double hi, double step)
    {
        v = std::fmin(std::fmax(v, lo), hi);
        return static_cast<float>(lo + step * std::round((v - lo) / step));
    }

    KeypadHost host()
    {
        KeypadHost h;
        h.getDelay = [this](int ch) { return delay[ch]; };
        h.getPitch = [this](int ch) { return pitch[ch]; };
        h.setDelay = [this](int ch, double ms)
        {
            lastDelayArg = ms;
            delay[ch] = snap(ms, 0.0, vrxt590::kDelayMaxMs, vrxt590::kDelayStepMs);
            writes.push_back("setDelay" + std::to_string(ch));
        };
        h.setPitch = [this](int ch, double ratio)
        {
            lastPitchArg = ratio;
            pitch[ch] = snap(ratio, vrxt590::kPitchMin, vrxt590::kPitchMax, vrxt590::kPitchStep);
            writes.push_back("setPitch" + std::to_string(ch));
        };
        h.getUnitMode = [this](int ch) { return unitMode[ch]; };
        h.getLoopStart = [this](int ch) { return loopStart[ch]; };
        h.getLoopEnd = [this](int ch) { return loopEnd[ch]; };
        h.play = [this](int ch)
        {
            ++playCount[ch];
            writes.push_back("play" + std::to_string(ch));
        };
        h.loop = [this](int ch)
        {
            ++loopCount[ch];
            writes.push_back("loop" + std::to_string(ch));
        };
        h.setLoopStart = [this](int ch, std::int64_t n)
        {
            loopStart[ch] = n;
            writes.push_back("setLoopStart" + std::to_string(ch));
        };
        h.setLoopEnd = [this](int ch, std::int64_t n)
        {
            loopEnd[ch] = n;
            writes.push_back("setLoopEnd" + std::to_string(ch));
        };
        return h;
    }
};

inline void pressKeys(Keypad& pad, const std::string& keys)
{
    for (const char key : keys)
        pad.press(key);
}

} // namespace vrxs70::test
