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

    // At rest once the next step would give the same value back. A glide in floats can stop short
    // of its target (once |value - target| x (1 - c) is under half a unit in the last place the
    // step rounds back to value) and would stay there for good; the value it holds is then what
    // next() returns for ever, so treating it as settled changes no output bit.
    bool settled() const { return value == target || (value - target) * coefficient + target == value; }
};

} // namespace vrxt590
