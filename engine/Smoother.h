#pragma once

#include <cmath>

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
        return static_cast<float>(std::exp(-1.0 / (seconds * sampleRate)));
    }

    float next()
    {
        value = (value - target) * coefficient + target;
        return value;
    }

    void snap() { value = target; }
};

} // namespace vrxt590
