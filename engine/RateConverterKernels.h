#pragma once

// The converters' dot products, inline so that the engine's sample loop can be compiled as a
// whole for each instruction set it runs on.
#include "engine/LaneSums.h"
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

using lanes::kLanes;

// The converters' dot products blend two adjacent phase rows per tap (row + step x fraction) and
// sum in eight partial sums, lane j taking taps j, j + 8, ..., added up at the end as
// ((0 + 1) + (2 + 3)) + ((4 + 5) + (6 + 7)). The plain loops, the SSE and the AVX versions keep
// exactly those lanes and that order, so every path gives the same bits; the vector versions
// exist because compilers turn the plain loop into shuffle-heavy code.

inline float blendTap(const float* row, const float* step, float g, int i)
{
    return row[i] + step[i] * g;
}

#if VRX_CONVERTER_AVX
// Eight taps of both sums: the blended coefficients times `xv` and `yv`.
__attribute__((target("avx"))) inline void accumulateBlend(const float* row, const float* step, __m256 gv,
                                                           int i, __m256 xv, __m256 yv, __m256& sx,
                                                           __m256& sy)
{
    const __m256 c = _mm256_add_ps(_mm256_loadu_ps(row + i), _mm256_mul_ps(_mm256_loadu_ps(step + i), gv));
    sx = _mm256_add_ps(sx, _mm256_mul_ps(c, xv));
    sy = _mm256_add_ps(sy, _mm256_mul_ps(c, yv));
}

// Both sums at once: `x` and `y` may be the same window.
__attribute__((target("avx"))) inline int dotPairAvx(const float* row, const float* step, float g,
                                                     const float* x, const float* y, int n, float& sumX,
                                                     float& sumY)
{
    const __m256 gv = _mm256_set1_ps(g);
    __m256 sx = _mm256_setzero_ps();
    __m256 sy = _mm256_setzero_ps();
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
        accumulateBlend(row, step, gv, i, _mm256_loadu_ps(x + i), _mm256_loadu_ps(y + i), sx, sy);
    lanes::reducePair(sx, sy, sumX, sumY);
    return i;
}

// dotPairAvx for windows that end with each channel's newest sample, given here as `xn` and `yn`
// (n a multiple of eight, at least 16). That sample was stored a moment ago: reading it back
// inside a wide load would wait for the store to complete, so the last eight taps are built from
// the seven samples before it, moved up one lane, and the register.
__attribute__((target("avx,avx2"))) inline void dotPairAvxNewest(const float* row, const float* step, float g,
                                                                 const float* x, const float* y, int n,
                                                                 float xn, float yn, float& sumX, float& sumY)
{
    const __m256 gv = _mm256_set1_ps(g);
    __m256 sx = _mm256_setzero_ps();
    __m256 sy = _mm256_setzero_ps();
    const int last = n - kLanes;
    for (int i = 0; i < last; i += kLanes)
        accumulateBlend(row, step, gv, i, _mm256_loadu_ps(x + i), _mm256_loadu_ps(y + i), sx, sy);
    const __m256i up = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7);
    const __m256 xl = _mm256_permutevar8x32_ps(_mm256_loadu_ps(x + last - 1), up);
    const __m256 yl = _mm256_permutevar8x32_ps(_mm256_loadu_ps(y + last - 1), up);
    accumulateBlend(row, step, gv, last, _mm256_blend_ps(xl, _mm256_set1_ps(xn), 0x80),
                    _mm256_blend_ps(yl, _mm256_set1_ps(yn), 0x80), sx, sy);
    lanes::reducePair(sx, sy, sumX, sumY);
}
#endif

#if VRX_CONVERTER_SSE
inline __m128 blendRow(const float* row, const float* step, __m128 g, int i)
{
    return _mm_add_ps(_mm_loadu_ps(row + i), _mm_mul_ps(_mm_loadu_ps(step + i), g));
}

// lanes::reduce() of lanes 0-3 in `lo` and 4-7 in `hi`, without leaving the registers.
inline float reduceLanes(__m128 lo, __m128 hi)
{
    const __m128 even = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 odd = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 pairs = _mm_add_ps(even, odd); // 01 23 45 67
    const __m128 quads = _mm_add_ps(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(_mm_add_ss(quads, _mm_movehl_ps(quads, quads)));
}
#endif

// Runs the whole lanes of the dot products of `x` and `y` (sharing the blend) and reduces them;
// returns the first tap not yet summed.
inline int dotPair(bool wide, const float* row, const float* step, float g, const float* x, const float* y,
                   int n, float& sumX, float& sumY)
{
#if VRX_CONVERTER_AVX
    if (wide)
        return dotPairAvx(row, step, g, x, y, n, sumX, sumY);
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
        const __m128 cLo = blendRow(row, step, gv, i);
        const __m128 cHi = blendRow(row, step, gv, i + 4);
        xLo = _mm_add_ps(xLo, _mm_mul_ps(cLo, _mm_loadu_ps(x + i)));
        xHi = _mm_add_ps(xHi, _mm_mul_ps(cHi, _mm_loadu_ps(x + i + 4)));
        yLo = _mm_add_ps(yLo, _mm_mul_ps(cLo, _mm_loadu_ps(y + i)));
        yHi = _mm_add_ps(yHi, _mm_mul_ps(cHi, _mm_loadu_ps(y + i + 4)));
    }
    sumX = reduceLanes(xLo, xHi);
    sumY = reduceLanes(yLo, yHi);
#else
    float accX[kLanes] = {};
    float accY[kLanes] = {};
    for (; i + kLanes <= n; i += kLanes)
    {
        for (int j = 0; j < kLanes; ++j)
        {
            const float c = blendTap(row, step, g, i + j);
            accX[j] += c * x[i + j];
            accY[j] += c * y[i + j];
        }
    }
    sumX = lanes::reduce(accX);
    sumY = lanes::reduce(accY);
#endif
    return i;
}

// The same for two channels that share one phase: the blend is computed once.
inline void blendDotPair(bool wide, const float* row, const float* step, float g, const float* x,
                         const float* y, int n, float& outX, float& outY)
{
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int i = dotPair(wide, row, step, g, x, y, n, sumX, sumY); i < n; ++i)
    {
        const float c = blendTap(row, step, g, i);
        sumX += c * x[i];
        sumY += c * y[i];
    }
    outX = sumX;
    outY = sumY;
}

// blendDotPair for windows ending with the newest samples `xn` and `yn`.
inline void blendDotPairNewest(const RateTables& tables, const float* row, const float* step, float g,
                               const float* x, const float* y, int n, float xn, float yn, float& outX,
                               float& outY)
{
#if VRX_CONVERTER_AVX
    if (tables.usesLanePermutes() && n % kLanes == 0 && n >= 2 * kLanes)
    {
        dotPairAvxNewest(row, step, g, x, y, n, xn, yn, outX, outY);
        return;
    }
#endif
    blendDotPair(tables.usesWideVectors(), row, step, g, x, y, n, outX, outY);
}

inline float blendDot(bool wide, const float* row, const float* step, float g, const float* x, int n)
{
    float sum = 0.0f;
    float same = 0.0f;
    blendDotPair(wide, row, step, g, x, x, n, sum, same);
    return sum;
}

} // namespace converterdetail

inline ConverterPhase ConverterPhase::input(double t)
{
    // Whole host samples and the fraction: t is small and not negative, so the integer
    // conversion truncates as std::trunc() would (and, unlike it, in vector registers).
    const int w = static_cast<int>(t);
    const double f = t - static_cast<double>(w);
    // The rows count phase from the older side.
    const float q = static_cast<float>(1.0 - f) * 256.0f;
    const int r = std::min(std::max(static_cast<int>(q), 0), kConverterPhases - 1);
    return {r, q - static_cast<float>(r), static_cast<uint32_t>(w)};
}

inline ConverterPhase ConverterPhase::output(double a)
{
    const float q = static_cast<float>(a) * 256.0f;
    const int r = std::min(std::max(static_cast<int>(q), 0), kConverterPhases - 1);
    return {r, q - static_cast<float>(r), 0};
}

namespace converterdetail
{
// `values` as the samples after the `count`th of a history kept twice in a row.
inline void writeTwice(float* history, uint32_t length, uint32_t count, const float* values, int n)
{
    const uint32_t start = (count + 1) & (length - 1);
    const int first = std::min(n, static_cast<int>(length - start));
    std::copy(values, values + first, history + start);
    std::copy(values, values + first, history + start + length);
    std::copy(values + first, values + n, history);
    std::copy(values + first, values + n, history + length);
}
} // namespace converterdetail

inline void ChannelConverter::pushInputs(const float* x, int n)
{
    converterdetail::writeTwice(inputHistory, kInputHistoryLength, inputCount, x, n);
    inputCount += static_cast<uint32_t>(n);
}

inline void ChannelConverter::pushOutputs(const float* y, int n)
{
    if (n <= 0)
        return;
    converterdetail::writeTwice(outputHistory, kOutputHistoryLength, outputCount, y, n);
    outputCount += static_cast<uint32_t>(n);
    newestOutput = y[n - 1];
}

inline void ChannelConverter::convertInPairAt(const RateTables& tables, const ConverterPhase& p,
                                              uint32_t count, const ChannelConverter& first,
                                              const ChannelConverter& second, float& out1, float& out2)
{
    const int taps = tables.getInputTaps();
    const float* row = tables.inputBlend(p.row);
    converterdetail::blendDotPair(tables.usesWideVectors(), row, row + taps, p.fraction,
                                  first.inputWindow(p.whole, taps, count),
                                  second.inputWindow(p.whole, taps, count), taps, out1, out2);
}

inline void ChannelConverter::convertOutPairAt(const RateTables& tables, const ConverterPhase& p,
                                               uint32_t count, const ChannelConverter& first,
                                               const ChannelConverter& second, float& out1, float& out2)
{
    // The run was written before, so the newest sample is read back like the rest.
    const float* row = tables.outputBlend(p.row);
    converterdetail::blendDotPair(tables.usesWideVectors(), row, row + kOutputTaps, p.fraction,
                                  first.outputWindow(count), second.outputWindow(count), kOutputTaps, out1,
                                  out2);
}

inline float ChannelConverter::convertIn(const RateTables& tables, double t) const
{
    const int taps = tables.getInputTaps();
    const ConverterPhase p = ConverterPhase::input(t);
    return converterdetail::blendDot(tables.usesWideVectors(), tables.inputBlend(p.row),
                                     tables.inputBlend(p.row) + taps, p.fraction, inputWindow(p.whole, taps),
                                     taps);
}

inline void ChannelConverter::convertInPair(const RateTables& tables, const ConverterPhase& p,
                                            const ChannelConverter& first, const ChannelConverter& second,
                                            float& out1, float& out2)
{
    convertInPairAt(tables, p, first.inputCount, first, second, out1, out2);
}

inline void ChannelConverter::convertInPair(const RateTables& tables, double t, const ChannelConverter& first,
                                            const ChannelConverter& second, float& out1, float& out2)
{
    convertInPair(tables, ConverterPhase::input(t), first, second, out1, out2);
}

inline float ChannelConverter::convertOut(const RateTables& tables, double a) const
{
    const ConverterPhase p = ConverterPhase::output(a);
    return converterdetail::blendDot(tables.usesWideVectors(), tables.outputBlend(p.row),
                                     tables.outputBlend(p.row) + kOutputTaps, p.fraction, outputWindow(),
                                     kOutputTaps);
}

inline void ChannelConverter::convertOutPair(const RateTables& tables, const ConverterPhase& p,
                                             const ChannelConverter& first, const ChannelConverter& second,
                                             float& out1, float& out2)
{
    const float* row = tables.outputBlend(p.row);
    converterdetail::blendDotPairNewest(tables, row, row + kOutputTaps, p.fraction, first.outputWindow(),
                                        second.outputWindow(), kOutputTaps, first.newestOutput,
                                        second.newestOutput, out1, out2);
}

inline void ChannelConverter::convertOutPair(const RateTables& tables, double a,
                                             const ChannelConverter& first, const ChannelConverter& second,
                                             float& out1, float& out2)
{
    convertOutPair(tables, ConverterPhase::output(a), first, second, out1, out2);
}

} // namespace vrxt590
