#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// The biased exponent of a float (0 for zero and denormals, 126 for 0.5 ... 1).
inline int exponentOf(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>((bits >> 23) & 0xffu);
}

// 2^e for -126 <= e <= 127.
inline float powerOfTwo(int e)
{
    const uint32_t bits = static_cast<uint32_t>(127 + e) << 23;
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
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

    // Gain ranging: quiet signals get up to three extra bits. The range comes straight from the
    // exponent (0 from 0.5 up, 3 below 0.125), and the gain and step are the powers of two built
    // from it, so scaling by them is exact.
    const int range = std::min(std::max(126 - detail::exponentOf(v), 0), 3);
    const float up = detail::powerOfTwo(11 + range); // gain x 2048
    const float step = detail::powerOfTwo(-11 - range);
    // Rounding may reach the next range's top code; the value then clamps within its own.
    const int k = std::min(std::max(detail::roundToCode(v * up), -2048), 2047);
    return static_cast<float>(k) * step;
}

} // namespace vrxt590
