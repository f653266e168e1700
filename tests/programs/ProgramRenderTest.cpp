// SPDX-License-Identifier: GPL-3.0-or-later
// Every factory program played through the engine: a short noise burst goes in, and what comes
// out must be finite, heard, and bounded, and feedback loops must die away.
#include "engine/QuadEngine.h"
#include "processor/FactoryPresets.h"
#include "programs/PresetParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
using programtest::toQuadParams;
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr float kBurstLevel = 0.25f;
constexpr double kBurstMs = 20.0;

struct Render
{
    std::vector<float> left, right;

    float peak(size_t from, size_t to) const
    {
        float m = 0.0f;
        for (size_t i = from; i < std::min(to, left.size()); ++i)
            m = std::max({m, std::fabs(left[i]), std::fabs(right[i])});
        return m;
    }
    double rms(size_t from, size_t to) const
    {
        double e = 0.0;
        to = std::min(to, left.size());
        for (size_t i = from; i < to; ++i)
            e += (double) left[i] * left[i] + (double) right[i] * right[i];
        return to > from ? std::sqrt(e / (2.0 * (double) (to - from))) : 0.0;
    }
    bool finite() const
    {
        for (size_t i = 0; i < left.size(); ++i)
            if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                return false;
        return true;
    }
};

// One engine for the whole suite: its memories are large, and prepare() clears them.
vrxt590::QuadEngine& engine()
{
    static const auto instance = std::make_unique<vrxt590::QuadEngine>();
    return *instance;
}

Render render(const FactoryPreset& preset, double seconds)
{
    auto& e = engine();
    e.prepare(kRate);
    const auto params = toQuadParams(preset);
    const size_t n = (size_t) (seconds * kRate);
    const size_t burst = (size_t) (kBurstMs * kRate / 1000.0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-kBurstLevel, kBurstLevel);
    Render r;
    r.left.assign(n, 0.0f);
    r.right.assign(n, 0.0f);
    for (size_t i = 0; i < burst && i < n; ++i)
    {
        r.left[i] = noise(rng);
        r.right[i] = noise(rng);
    }
    for (size_t i = 0; i < n; i += kBlock)
        e.process(r.left.data() + i, r.right.data() + i, (int) std::min<size_t>(kBlock, n - i), params);
    return r;
}

size_t samplesAt(double ms)
{
    return (size_t) (ms * kRate / 1000.0);
}

TEST(FactoryProgramSound, EveryProgramIsHeardFiniteAndBounded)
{
    // Channel A always takes the input and is always heard, so the first echo arrives after its
    // delay, plus up to about 40 ms when its pitch head is shifting.
    constexpr double kPitchHeadMs = 40.0;
    constexpr double kLongestCheckedMs = 1600.0;

    for (const auto& p : factoryPresetTable())
    {
        SCOPED_TRACE(p.name);
        ASSERT_GT(p.settings.unit[0].in[0], 0.0f);
        ASSERT_GT(p.settings.unit[0].output, 0.0f);

        const double firstEchoMs = p.settings.unit[0].delay[0] + kPitchHeadMs;
        const bool hearable = firstEchoMs + kBurstMs < kLongestCheckedMs;
        const double lengthMs = hearable ? std::max(250.0, firstEchoMs + kBurstMs + 60.0) : 250.0;
        const Render r = render(p, lengthMs / 1000.0);

        ASSERT_TRUE(r.finite());
        // The burst peaks at 0.25; no program may come near the converter's clip level with it.
        EXPECT_LT(r.peak(0, r.left.size()), 0.75f);
        if (hearable)
            EXPECT_GT(r.peak(0, r.left.size()), 0.02f) << "first echo due by " << firstEchoMs << " ms";
        else // the long-memory programs: nothing comes back early
            EXPECT_EQ(r.peak(0, r.left.size()), 0.0f);
    }
}

TEST(FactoryProgramSound, StrongFeedbackProgramsDieAway)
{
    // Programs with heavy feedback on loops short enough to go round many times in the render:
    // the last quarter second must sit well below the loudest moment.
    constexpr double kSeconds = 3.0;
    constexpr double kWindowMs = 250.0;
    constexpr double kLongestLoopMs = 500.0;

    int checked = 0;
    for (const auto& p : factoryPresetTable())
    {
        float strongest = 0.0f;
        double longest = 0.0;
        for (const auto& u : p.settings.unit)
            for (int k = 0; k < 2; ++k)
                if (u.regen[k] > 0.0f)
                {
                    strongest = std::max(strongest, u.regen[k]);
                    longest = std::max(longest, u.delay[k]);
                }
        if (p.settings.routing == 3) // the ping loop runs through all four delays
            longest = p.settings.unit[0].delay[0] + p.settings.unit[0].delay[1] +
                      p.settings.unit[1].delay[0] + p.settings.unit[1].delay[1];
        if (strongest < 6.5f || longest > kLongestLoopMs)
            continue;

        SCOPED_TRACE(p.name);
        ++checked;
        const Render r = render(p, kSeconds);
        ASSERT_TRUE(r.finite());
        const size_t window = samplesAt(kWindowMs);
        double loudest = 0.0;
        for (size_t i = 0; i + window <= r.left.size(); i += window / 2)
            loudest = std::max(loudest, r.rms(i, i + window));
        const double tail = r.rms(r.left.size() - window, r.left.size());
        EXPECT_LT(tail, loudest * 0.5) << "tail " << tail << " loudest " << loudest;
    }
    EXPECT_GE(checked, 10);
}
} // namespace
