#pragma once

#include "engine/QuadEngine.h"
#include "engine/Unit.h"
#include "engine/UnitSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace enginetest
{

// Units and engines hold several megabytes of memory: keep them off the stack.
inline std::unique_ptr<vrxt590::Unit> preparedUnit(double rate)
{
    auto unit = std::make_unique<vrxt590::Unit>();
    unit->prepare(rate);
    return unit;
}

inline std::vector<float> noise(size_t n, uint32_t seed, float amplitude = 0.5f)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> v(n);
    for (auto& x : v)
        x = dist(rng);
    return v;
}

inline size_t argMaxAbs(const std::vector<float>& v)
{
    size_t best = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (std::fabs(v[i]) > std::fabs(v[best]))
            best = i;
    return best;
}

inline float maxAbs(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float m = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        m = std::max(m, std::fabs(v[i]));
    return m;
}

// Runs one unit over `in1`/`in2` in one block with the given settings.
inline void runUnit(vrxt590::Unit& unit, const vrxt590::UnitParams& p, const std::vector<float>& in1,
                    const std::vector<float>& in2, std::vector<float>& out1, std::vector<float>& out2)
{
    unit.begin(p, false);
    out1.resize(in1.size());
    out2.resize(in1.size());
    for (size_t i = 0; i < in1.size(); ++i)
        unit.step(in1[i], in2[i], out1[i], out2[i], -1.0);
}

inline std::unique_ptr<vrxt590::QuadEngine> preparedEngine(double rate)
{
    auto engine = std::make_unique<vrxt590::QuadEngine>();
    engine->prepare(rate);
    return engine;
}

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

// Processes `in` through the engine in blocks of `blockSize`, all with the same settings.
inline Stereo runEngine(vrxt590::QuadEngine& engine, const vrxt590::QuadParams& p, Stereo in,
                        int blockSize = 512)
{
    const int n = static_cast<int>(in.left.size());
    for (int start = 0; start < n; start += blockSize)
    {
        const int count = std::min(blockSize, n - start);
        engine.process(in.left.data() + start, in.right.data() + start, count, p);
    }
    return in;
}

// A raised-cosine pulse, smooth enough to pass the converters with its shape intact.
inline std::vector<float> pulse(size_t length, size_t at, size_t width, float amplitude)
{
    std::vector<float> v(length, 0.0f);
    for (size_t i = 0; i < width && at + i < length; ++i)
        v[at + i] = amplitude * 0.5f * (1.0f - static_cast<float>(std::cos(6.283185307179586 * i / width)));
    return v;
}

} // namespace enginetest
