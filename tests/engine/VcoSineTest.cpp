// The VCO's sine must give the same bits on both instruction sets and on every platform, or the
// plug-in would sound different on them; on glibc it also equals the C library's sinf.
#include "engine/QuadEngine.h"
#include "engine/VcoSine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vrxt590;

namespace
{
uint32_t bitsOf(float x)
{
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

float floatOf(uint32_t b)
{
    float x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// Every 13th float from 0 to 2 pi, and every float around the places where the method changes:
// the tiny-argument cut, each quarter-turn boundary of the reduction, and the end of the turn.
std::vector<float> turnSample()
{
    std::vector<float> y;
    const uint32_t last = bitsOf(kVcoTwoPi);
    for (uint32_t b = 0; b <= last; b += 13)
        y.push_back(floatOf(b));
    for (float edge : {0x1p-12f, 0.78539819f, 2.3561945f, 3.9269910f, 5.4977875f, kVcoTwoPi})
        for (uint32_t b = bitsOf(edge) - 8192; b < bitsOf(edge) + 8192; ++b)
            y.push_back(floatOf(std::min(b, last)));
    return y;
}
} // namespace

TEST(VcoSine, WideSineGivesTheScalarBitsOverTheWholeTurn)
{
#if VRX_SINE_WIDE
    if (!QuadEngine::supports(InstructionSet::kWide))
        GTEST_SKIP() << "no AVX2 here";
    auto y = turnSample();
    y.resize((y.size() + 3) / 4 * 4, kVcoTwoPi);
    for (size_t i = 0; i < y.size(); i += 4)
    {
        float out[4];
        _mm_storeu_ps(out, sineFour(_mm_loadu_ps(y.data() + i)));
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ(bitsOf(out[k]), bitsOf(vcoSine(y[i + k]))) << std::hexfloat << y[i + k];
    }
#else
    GTEST_SKIP() << "the wide sine is built only for x86-64 with GCC or Clang";
#endif
}

// The sine was made from glibc's single-precision sine and equals it for every float of the turn
// (all of them were compared once). Other C libraries round differently in places, which is why
// the engine does not call them.
TEST(VcoSine, ScalarSineGivesGlibcBits)
{
#if defined(__GLIBC__)
    for (float y : turnSample())
        ASSERT_EQ(bitsOf(vcoSine(y)), bitsOf(std::sin(y))) << std::hexfloat << y;
#else
    GTEST_SKIP() << "compared with glibc only";
#endif
}

TEST(VcoSine, ValuesAtTheQuarterTurns)
{
    EXPECT_EQ(vcoSine(0.0f), 0.0f);
    EXPECT_NEAR(vcoSine(kVcoTwoPi / 4.0f), 1.0f, 1e-7f);
    EXPECT_NEAR(vcoSine(kVcoTwoPi / 2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(vcoSine(kVcoTwoPi * 0.75f), -1.0f, 1e-7f);
}
