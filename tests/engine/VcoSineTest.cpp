// The wide loop's VCO sine must give the C library's sinf bits for every argument the VCO can
// produce, or the two instruction sets would sound different.
#include "engine/QuadEngine.h"
#include "engine/VcoSine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace vrxt590;

#if VRX_SINE_WIDE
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

// Runs four consecutive bit patterns from `first` (clamped to `last`) and compares each lane.
void expectLibraryBits(uint32_t first, uint32_t last)
{
    float y[4];
    for (int k = 0; k < 4; ++k)
        y[k] = floatOf(std::min(first + static_cast<uint32_t>(k), last));
    float out[4];
    _mm_storeu_ps(out, sineFour(_mm_loadu_ps(y)));
    for (int k = 0; k < 4; ++k)
        ASSERT_EQ(bitsOf(out[k]), bitsOf(std::sin(y[k]))) << std::hexfloat << y[k];
}
} // namespace
#endif

TEST(VcoSine, WideSineGivesTheLibraryBitsOverTheWholeTurn)
{
#if VRX_SINE_WIDE
    if (!QuadEngine::supports(InstructionSet::kWide))
        GTEST_SKIP() << "no AVX2 and FMA here";
    const uint32_t last = bitsOf(kVcoTwoPi);
    // Every 13th float from 0 to 2 pi (the whole range once took 6 s and matched everywhere) ...
    for (uint32_t b = 0; b <= last; b += 4 * 13)
        expectLibraryBits(b, last);
    // ... and every float around the places where the method changes: the tiny-argument cut,
    // each quarter-turn boundary of the reduction, and the end of the turn.
    for (float edge : {0x1p-12f, 0.78539819f, 2.3561945f, 3.9269910f, 5.4977875f, kVcoTwoPi})
        for (uint32_t b = bitsOf(edge) - 8192; b < bitsOf(edge) + 8192; b += 4)
            expectLibraryBits(b, last);
#else
    GTEST_SKIP() << "the wide sine is built only for x86-64 with GCC or Clang";
#endif
}
