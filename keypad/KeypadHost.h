// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace vrxs70
{

// Everything a keypad reads or writes in the outside world. Channels are 0 and 1 of the
// keypad's pair; the owner binds these to its parameters and to the engine unit of the pair.
// All eleven must be set: the keypad calls them without checking.
struct KeypadHost
{
    std::function<double(int ch)> getDelay;          // ms
    std::function<double(int ch)> getPitch;          // ratio
    std::function<void(int ch, double ms)> setDelay; // the parameter snaps the value
    std::function<void(int ch, double ratio)> setPitch;
    std::function<int(int ch)> getUnitMode;           // lock mode; 0 = ordinary delay, else locked
    std::function<std::int64_t(int ch)> getLoopStart; // samples at 40 per ms
    std::function<std::int64_t(int ch)> getLoopEnd;
    std::function<void(int ch)> play; // one-shot playback of the locked sample
    std::function<void(int ch)> loop; // looped playback
    std::function<void(int ch, std::int64_t samples)> setLoopStart;
    std::function<void(int ch, std::int64_t samples)> setLoopEnd;
};

} // namespace vrxs70
