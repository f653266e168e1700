// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace benchnoise
{
// Uniform noise at about -10 dBFS. Every benchmark feeds channel c (0 left, 1 right) of its input
// from seed c + 1, so the engine's and the plug-in's figures run on the same signal; other seeds
// give the signals of the single-part benchmarks.
inline std::vector<float> noise(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.3f, 0.3f);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

inline uint32_t inputSeed(int channel)
{
    return static_cast<uint32_t>(channel + 1);
}
} // namespace benchnoise
