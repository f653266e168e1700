#pragma once

#include "engine/PortableMath.h"

namespace vrxt590
{

// One-pole smoother stepped once per host sample.
struct Smoother
{
    float value = 0.0f;
    float target = 0.0f;
    float coefficient = 0.999f;

    static float coefficientFor(double seconds, double sampleRate)
    {
        return static_cast<float>(portable::exp(-1.0 / (seconds * sampleRate)));
    }

    // At its target the step would give the target back bit for bit ((0 x c) + t = t; targets are
    // never -0 or NaN), so most samples skip the arithmetic.
    float next()
    {
        if (value != target)
            value = (value - target) * coefficient + target;
        return value;
    }

    void snap() { value = target; }
    bool settled() const { return value == target; }
};

} // namespace vrxt590
