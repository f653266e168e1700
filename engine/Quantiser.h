#pragma once

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace vrxt590
{

namespace detail
{

constexpr float kTop = 2047.0f / 2048.0f;
constexpr float kCodeScale = 2048.0f;

// Rounds in the current rounding mode, like nearbyintf; |x| stays below 2^15 here.
inline int roundToCode(float x)
{
#if defined(__SSE2__) || defined(_M_X64)
    return _mm_cvtss_si32(_mm_set_ss(x));
#else
    return static_cast<int>(std::nearbyint(x));
#endif
}

} // namespace detail

// The unit's 12-bit converter with four-step gain ranging: the only place the signal clips.
// A NaN is stored as 0; infinities clamp like any value out of range. Inline because it runs
// for every internal sample of every channel.
inline float quantise(float v)
{
    // A NaN would otherwise pass every range test below and be kept (and replayed) forever.
    if (std::isnan(v))
        return 0.0f;
    if (v < -1.0f)
        return -1.0f;
    if (v > detail::kTop)
        return detail::kTop;

    // Gain ranging: quiet signals get up to three extra bits. The range is picked without
    // branches (audio jumps between ranges all the time) and the steps are powers of two, so
    // multiplying by them is exact.
    static constexpr float kGain[4] = {1.0f, 2.0f, 4.0f, 8.0f};
    static constexpr float kStep[4] = {1.0f / 2048.0f, 1.0f / 4096.0f, 1.0f / 8192.0f, 1.0f / 16384.0f};
    const float magnitude = std::fabs(v);
    const int range = static_cast<int>(magnitude < 0.5f) + static_cast<int>(magnitude < 0.25f) +
                      static_cast<int>(magnitude < 0.125f);
    // Rounding may reach the next range's top code; the value then clamps within its own.
    const int k = std::min(std::max(detail::roundToCode(kGain[range] * v * detail::kCodeScale), -2048), 2047);
    return static_cast<float>(k) * kStep[range];
}

} // namespace vrxt590
