#pragma once

// The converters' dot products, inline so that the engine's sample loop can be compiled as a
// whole for each instruction set it runs on.
#include "engine/RateConverter.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VRX_CONVERTER_SSE 1
#else
#define VRX_CONVERTER_SSE 0
#endif

// Eight-lane AVX where the compiler can build it beside the baseline code and pick it at run time.
#if VRX_CONVERTER_SSE && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VRX_CONVERTER_AVX 1
#else
#define VRX_CONVERTER_AVX 0
#endif

namespace vrxt590
{

namespace converterdetail
{

constexpr int kLanes = 8;

// The converters' dot products blend two adjacent phase rows per tap and sum in eight partial
// sums (one per lane of eight, added up in a fixed order at the end). The plain loops, the SSE
// and the AVX versions keep exactly those lanes, so every path gives the same bits; the vector
// versions exist because compilers turn the plain loop into shuffle-heavy code.
inline float reduceLanes(const float* acc)
{
    return ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
}

inline float blendTap(const float* rowA, const float* rowB, float g, int i)
{
    return rowA[i] + (rowB[i] - rowA[i]) * g;
}

#if VRX_CONVERTER_AVX
__attribute__((target("avx"))) inline int accumulateAvx(const float* rowA, const float* rowB, float g,
                                                        const float* x, const float* y, int n, float* accX,
                                                        float* accY)
{
    const __m256 gv = _mm256_set1_ps(g);
    __m256 sx = _mm256_setzero_ps();
    __m256 sy = _mm256_setzero_ps();
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        const __m256 a = _mm256_loadu_ps(rowA + i);
        const __m256 c = _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(rowB + i), a), gv));
        sx = _mm256_add_ps(sx, _mm256_mul_ps(c, _mm256_loadu_ps(x + i)));
        if (y != nullptr)
            sy = _mm256_add_ps(sy, _mm256_mul_ps(c, _mm256_loadu_ps(y + i)));
    }
    _mm256_storeu_ps(accX, sx);
    _mm256_storeu_ps(accY, sy);
    return i;
}
#endif

#if VRX_CONVERTER_SSE
inline __m128 blendRow(const float* rowA, const float* rowB, __m128 g, int i)
{
    const __m128 a = _mm_loadu_ps(rowA + i);
    return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(rowB + i), a), g));
}
#endif

// Runs the whole lanes of the dot product for `x` and, when given, `y` (sharing the blend);
// returns the first tap not yet summed.
inline int accumulate(bool wide, const float* rowA, const float* rowB, float g, const float* x,
                      const float* y, int n, float* accX, float* accY)
{
#if VRX_CONVERTER_AVX
    if (wide)
        return accumulateAvx(rowA, rowB, g, x, y, n, accX, accY);
#else
    (void) wide;
#endif
    int i = 0;
#if VRX_CONVERTER_SSE
    const __m128 gv = _mm_set1_ps(g);
    __m128 xLo = _mm_setzero_ps();
    __m128 xHi = _mm_setzero_ps();
    __m128 yLo = _mm_setzero_ps();
    __m128 yHi = _mm_setzero_ps();
    for (; i + kLanes <= n; i += kLanes)
    {
        const __m128 cLo = blendRow(rowA, rowB, gv, i);
        const __m128 cHi = blendRow(rowA, rowB, gv, i + 4);
        xLo = _mm_add_ps(xLo, _mm_mul_ps(cLo, _mm_loadu_ps(x + i)));
        xHi = _mm_add_ps(xHi, _mm_mul_ps(cHi, _mm_loadu_ps(x + i + 4)));
        if (y != nullptr)
        {
            yLo = _mm_add_ps(yLo, _mm_mul_ps(cLo, _mm_loadu_ps(y + i)));
            yHi = _mm_add_ps(yHi, _mm_mul_ps(cHi, _mm_loadu_ps(y + i + 4)));
        }
    }
    _mm_storeu_ps(accX, xLo);
    _mm_storeu_ps(accX + 4, xHi);
    _mm_storeu_ps(accY, yLo);
    _mm_storeu_ps(accY + 4, yHi);
#else
    for (; i + kLanes <= n; i += kLanes)
    {
        for (int j = 0; j < kLanes; ++j)
        {
            const float c = blendTap(rowA, rowB, g, i + j);
            accX[j] += c * x[i + j];
            if (y != nullptr)
                accY[j] += c * y[i + j];
        }
    }
#endif
    return i;
}

inline float blendDot(bool wide, const float* rowA, const float* rowB, float g, const float* x, int n)
{
    float acc[kLanes] = {};
    float unused[kLanes] = {};
    int i = accumulate(wide, rowA, rowB, g, x, nullptr, n, acc, unused);
    float sum = reduceLanes(acc);
    for (; i < n; ++i)
        sum += blendTap(rowA, rowB, g, i) * x[i];
    return sum;
}

// The same for two channels that share one phase: the blend is computed once.
inline void blendDotPair(bool wide, const float* rowA, const float* rowB, float g, const float* x,
                         const float* y, int n, float& outX, float& outY)
{
    float accX[kLanes] = {};
    float accY[kLanes] = {};
    int i = accumulate(wide, rowA, rowB, g, x, y, n, accX, accY);
    float sumX = reduceLanes(accX);
    float sumY = reduceLanes(accY);
    for (; i < n; ++i)
    {
        const float c = blendTap(rowA, rowB, g, i);
        sumX += c * x[i];
        sumY += c * y[i];
    }
    outX = sumX;
    outY = sumY;
}

struct Phase
{
    int row;
    float fraction;
};

// Input side: the instant lies `t` host samples back; the rows count phase from the older side.
inline Phase inputPhase(double t, uint32_t& whole)
{
    // The unit asks for instants within the newest host period, so the split is usually trivial.
    const double w = t < 1.0 ? 0.0 : std::trunc(t);
    const double f = t - w;
    whole = static_cast<uint32_t>(w);
    const float q = static_cast<float>(1.0 - f) * 256.0f;
    const int r = std::min(std::max(static_cast<int>(q), 0), kConverterPhases - 1);
    return {r, q - static_cast<float>(r)};
}

inline Phase outputPhase(double a)
{
    const float q = static_cast<float>(a) * 256.0f;
    const int r = std::min(std::max(static_cast<int>(q), 0), kConverterPhases - 1);
    return {r, q - static_cast<float>(r)};
}

} // namespace converterdetail

inline float ChannelConverter::convertIn(const RateTables& tables, double t) const
{
    const int taps = tables.getInputTaps();
    uint32_t w = 0;
    const converterdetail::Phase p = converterdetail::inputPhase(t, w);
    return converterdetail::blendDot(tables.usesWideVectors(), tables.inputRow(p.row),
                                     tables.inputRow(p.row + 1), p.fraction, inputWindow(w, taps), taps);
}

inline void ChannelConverter::convertInPair(const RateTables& tables, double t, const ChannelConverter& first,
                                            const ChannelConverter& second, float& out1, float& out2)
{
    const int taps = tables.getInputTaps();
    uint32_t w = 0;
    const converterdetail::Phase p = converterdetail::inputPhase(t, w);
    converterdetail::blendDotPair(tables.usesWideVectors(), tables.inputRow(p.row),
                                  tables.inputRow(p.row + 1), p.fraction, first.inputWindow(w, taps),
                                  second.inputWindow(w, taps), taps, out1, out2);
}

inline float ChannelConverter::convertOut(const RateTables& tables, double a) const
{
    const converterdetail::Phase p = converterdetail::outputPhase(a);
    return converterdetail::blendDot(tables.usesWideVectors(), tables.outputRow(p.row),
                                     tables.outputRow(p.row + 1), p.fraction, outputWindow(), kOutputTaps);
}

inline void ChannelConverter::convertOutPair(const RateTables& tables, double a,
                                             const ChannelConverter& first, const ChannelConverter& second,
                                             float& out1, float& out2)
{
    const converterdetail::Phase p = converterdetail::outputPhase(a);
    converterdetail::blendDotPair(tables.usesWideVectors(), tables.outputRow(p.row),
                                  tables.outputRow(p.row + 1), p.fraction, first.outputWindow(),
                                  second.outputWindow(), kOutputTaps, out1, out2);
}

} // namespace vrxt590
