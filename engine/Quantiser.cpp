#include "engine/Quantiser.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace vrxt590
{

namespace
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

} // namespace

float quantise(float v)
{
    // A NaN would otherwise pass every range test below and be kept (and replayed) forever.
    if (std::isnan(v))
        return 0.0f;
    if (v < -1.0f)
        return -1.0f;
    if (v > kTop)
        return kTop;

    // Gain ranging: quiet signals get up to three extra bits.
    const float magnitude = std::fabs(v);
    const float gain = magnitude < 0.125f ? 8.0f : magnitude < 0.25f ? 4.0f : magnitude < 0.5f ? 2.0f : 1.0f;
    const int k = roundToCode(gain * v * kCodeScale);
    if (k < -2048)
        return -1.0f / gain;
    if (k > 2047)
        return 2047.0f / (kCodeScale * gain);
    return static_cast<float>(k) / (kCodeScale * gain);
}

} // namespace vrxt590
