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

#if defined(__SSE2__) || defined(_M_X64)
// quantise() of four values, bit for bit. Clamping the scaled value to the codes before rounding
// instead of after gives the same code: only values between 2047 and 2048 are affected, and both
// ways they end at 2047.
inline __m128 quantiseFour(__m128 v)
{
    const __m128 top = _mm_set1_ps(detail::kTop);
    const __m128 bottom = _mm_set1_ps(-1.0f);
    const __m128i exponent = _mm_and_si128(_mm_srli_epi32(_mm_castps_si128(v), 23), _mm_set1_epi32(0xff));
    // range = clamp(126 - exponent, 0, 3), without SSE4.1's integer min and max.
    __m128i range = _mm_sub_epi32(_mm_set1_epi32(126), exponent);
    range = _mm_andnot_si128(_mm_cmplt_epi32(range, _mm_setzero_si128()), range);
    const __m128i three = _mm_set1_epi32(3);
    const __m128i over = _mm_cmpgt_epi32(range, three);
    range = _mm_or_si128(_mm_and_si128(over, three), _mm_andnot_si128(over, range));
    const __m128 up = _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(range, _mm_set1_epi32(127 + 11)), 23));
    const __m128 step = _mm_castsi128_ps(_mm_slli_epi32(_mm_sub_epi32(_mm_set1_epi32(127 - 11), range), 23));
    const __m128 scaled =
        _mm_min_ps(_mm_max_ps(_mm_mul_ps(v, up), _mm_set1_ps(-2048.0f)), _mm_set1_ps(2047.0f));
    __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(_mm_cvtps_epi32(scaled)), step);
    // The limits, then NaN to 0, as in quantise().
    const __m128 low = _mm_cmplt_ps(v, bottom);
    const __m128 high = _mm_cmpgt_ps(v, top);
    q = _mm_or_ps(_mm_and_ps(low, bottom), _mm_andnot_ps(low, q));
    q = _mm_or_ps(_mm_and_ps(high, top), _mm_andnot_ps(high, q));
    return _mm_and_ps(_mm_cmpord_ps(v, v), q);
}
#endif

// quantise() of `n` values into `out`.
inline void quantiseRun(const float* in, float* out, int n)
{
    int i = 0;
#if defined(__SSE2__) || defined(_M_X64)
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(out + i, quantiseFour(_mm_loadu_ps(in + i)));
#endif
    for (; i < n; ++i)
        out[i] = quantise(in[i]);
}

} // namespace vrxt590
