#pragma once

#include "engine/EngineConstants.h"

#include <cmath>
#include <cstdint>

namespace vrxt590
{

// Any position, negative ones included, wrapped into the circular memory.
inline int64_t wrapPosition(int64_t position)
{
    // Read heads stay within one memory length of the cells, so the division is rarely needed.
    if (position >= 0 && position < kMemoryLength)
        return position;
    if (position < 0 && position >= -static_cast<int64_t>(kMemoryLength))
        return position + kMemoryLength;
    const int64_t index = position % kMemoryLength;
    return index < 0 ? index + kMemoryLength : index;
}

// floor() as an integer: positions stay far inside the 64-bit range, so truncation and one
// correction are exact, and cheaper than the library's floor on the baseline instruction set.
inline int64_t floorToCell(double position)
{
    const int64_t truncated = static_cast<int64_t>(position);
    return static_cast<double>(truncated) > position ? truncated - 1 : truncated;
}

// Linear interpolation between the two cells around a fractional memory position.
inline float readInterpolated(const float* memory, double position)
{
    const int64_t cell = floorToCell(position);
    const float fraction = static_cast<float>(position - static_cast<double>(cell));
    const int64_t index = wrapPosition(cell);
    const int64_t next = index + 1 == kMemoryLength ? 0 : index + 1;
    const float a = memory[index];
    const float b = memory[next];
    return a + fraction * (b - a);
}

} // namespace vrxt590
