#include "engine/Quantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace vrxt590;

TEST(Quantiser, StoredValues)
{
    struct Case
    {
        float in;
        float stored;
    };
    const Case cases[] = {
        {0.1f, 0.0999755859375f},
        {0.3f, 0.300048828125f},
        {-0.7f, -0.7001953125f},
        {0.12499f, 0.12493896484375f}, // rounds to 2048 in the top range and clamps to 2047/16384
        {-0.99999f, -1.0f},
        {0.00002f, 0.0f},
        {1.0f / 16384.0f, 1.0f / 16384.0f}, // the smallest step
        {-1.5f, -1.0f},
        {1.0f, 0.99951171875f},
        {0.99951171875f, 0.99951171875f},
        {0.2f, 0.199951171875f},
        {-0.45f, -0.449951171875f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quantise(c.in), c.stored) << c.in;
}

TEST(Quantiser, NonFiniteInputIsHeld)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(quantise(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(quantise(-std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(quantise(inf), 0.99951171875f);
    EXPECT_EQ(quantise(-inf), -1.0f);
}

// Half a step of the range, or one step where rounding reaches the next range and clamps.
TEST(Quantiser, ErrorStaysWithinAStepOfItsRange)
{
    for (int i = -20000; i <= 20000; ++i)
    {
        const float v = i / 20001.0f;
        const float m = std::fabs(v);
        const float step = m < 0.125f  ? 1.0f / 16384
                           : m < 0.25f ? 1.0f / 8192
                           : m < 0.5f  ? 1.0f / 4096
                                       : 1.0f / 2048;
        const float q = quantise(v);
        const float err = std::fabs(q - v);
        const bool clampedAtRangeTop = std::fabs(q) / step == 2047.0f;
        if (v < 0.99951171875f)
            ASSERT_LE(err, (clampedAtRangeTop ? step : step * 0.5f) + 1e-7f) << v;
        // The stored value is on the grid of its range.
        ASSERT_EQ(std::fmod(q / step, 1.0f), 0.0f) << v;
    }
}

namespace
{
// The converter as first written: range by comparisons, gain and step from tables.
float tableQuantise(float v)
{
    if (std::isnan(v))
        return 0.0f;
    if (v < -1.0f)
        return -1.0f;
    if (v > 2047.0f / 2048.0f)
        return 2047.0f / 2048.0f;
    static constexpr float kGain[4] = {1.0f, 2.0f, 4.0f, 8.0f};
    static constexpr float kStep[4] = {1.0f / 2048.0f, 1.0f / 4096.0f, 1.0f / 8192.0f, 1.0f / 16384.0f};
    const float m = std::fabs(v);
    const int range = static_cast<int>(m < 0.5f) + static_cast<int>(m < 0.25f) + static_cast<int>(m < 0.125f);
    const long k = std::lrint(kGain[range] * v * 2048.0f);
    return static_cast<float>(std::min(std::max(k, -2048L), 2047L)) * kStep[range];
}
} // namespace

// The exponent form must store what the table form stores, bit for bit: every 61st bit pattern of
// all floats (both signs, denormals, infinities and NaNs included) and every float near the range
// edges and the clamps.
TEST(Quantiser, ExponentFormEqualsTheTableForm)
{
    auto check = [](uint32_t bits)
    {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        const float a = quantise(v);
        const float b = tableQuantise(v);
        uint32_t qa, qb;
        std::memcpy(&qa, &a, sizeof qa);
        std::memcpy(&qb, &b, sizeof qb);
        return qa == qb;
    };
    for (uint64_t bits = 0; bits <= 0xffffffffull; bits += 61)
        ASSERT_TRUE(check(static_cast<uint32_t>(bits))) << std::hex << bits;
    for (float edge : {0.125f, 0.25f, 0.5f, 1.0f, 2047.0f / 2048.0f, 2047.0f / 4096.0f, 2047.0f / 8192.0f,
                       2047.0f / 16384.0f})
    {
        for (float sign : {1.0f, -1.0f})
        {
            float x = sign * edge;
            uint32_t centre;
            std::memcpy(&centre, &x, sizeof centre);
            for (uint32_t d = 0; d < 4096; ++d)
                ASSERT_TRUE(check(centre - 2048 + d)) << std::hex << centre - 2048 + d;
        }
    }
}
