#include "engine/Quantiser.h"

#include <cmath>

namespace vrxt590
{

namespace
{
constexpr float kTop = 2047.0f / 2048.0f;
constexpr float kCodeScale = 2048.0f;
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
    const float k = std::nearbyint(gain * v * kCodeScale);
    if (k < -kCodeScale)
        return -1.0f / gain;
    if (k > kCodeScale - 1.0f)
        return (kCodeScale - 1.0f) / (kCodeScale * gain);
    return k / (kCodeScale * gain);
}

} // namespace vrxt590
