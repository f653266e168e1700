#pragma once

#include "engine/EngineConstants.h"
#include "engine/LaneSums.h"
#include "engine/MemoryRead.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VRX_SEARCH_SSE 1
#else
#define VRX_SEARCH_SSE 0
#endif

#if VRX_SEARCH_SSE && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VRX_SEARCH_AVX 1
#else
#define VRX_SEARCH_AVX 0
#endif

namespace vrxt590
{

namespace splicedetail
{

// Every compared point lies an even distance from the current segment, so one interpolated
// read per even offset covers the whole search: 1200 + 254 samples, every second one.
constexpr int kSpan = kSpliceLagMax + 2 * (kSplicePoints - 1);
constexpr int kEvenPoints = kSpan / 2 + 1;
using lanes::kLanes;

#if VRX_SEARCH_AVX
// The same eight lanes as below in one register.
__attribute__((target("avx"))) inline void correlateAvx(const float* current, const float* candidate,
                                                        float& product, float& energy)
{
    __m256 p = _mm256_setzero_ps();
    __m256 e = _mm256_setzero_ps();
    for (int i = 0; i < kSplicePoints; i += kLanes)
    {
        const __m256 c = _mm256_loadu_ps(candidate + i);
        p = _mm256_add_ps(p, _mm256_mul_ps(_mm256_loadu_ps(current + i), c));
        e = _mm256_add_ps(e, _mm256_mul_ps(c, c));
    }
    lanes::reducePair(p, e, product, energy);
}

// Four candidates side by side: the same sums in the same order per candidate, but four chains
// of additions in flight instead of one, and each point of the current segment loaded once.
__attribute__((target("avx"))) inline void
correlateFourAvx(const float* current, const float* const* candidates, float* product, float* energy)
{
    __m256 p[4];
    __m256 e[4];
    for (int k = 0; k < 4; ++k)
        p[k] = e[k] = _mm256_setzero_ps();
    for (int i = 0; i < kSplicePoints; i += kLanes)
    {
        const __m256 x = _mm256_loadu_ps(current + i);
        for (int k = 0; k < 4; ++k)
        {
            const __m256 c = _mm256_loadu_ps(candidates[k] + i);
            p[k] = _mm256_add_ps(p[k], _mm256_mul_ps(x, c));
            e[k] = _mm256_add_ps(e[k], _mm256_mul_ps(c, c));
        }
    }
    for (int k = 0; k < 4; ++k)
        lanes::reducePair(p[k], e[k], product[k], energy[k]);
}
#endif

// Correlation of `candidate` with `current` and the candidate's energy, in one pass.
inline void correlate(const float* current, const float* candidate, float& product, float& energy)
{
    float accP[kLanes] = {};
    float accE[kLanes] = {};
#if VRX_SEARCH_SSE
    __m128 pLo = _mm_setzero_ps();
    __m128 pHi = _mm_setzero_ps();
    __m128 eLo = _mm_setzero_ps();
    __m128 eHi = _mm_setzero_ps();
    for (int i = 0; i < kSplicePoints; i += kLanes)
    {
        const __m128 cLo = _mm_loadu_ps(candidate + i);
        const __m128 cHi = _mm_loadu_ps(candidate + i + 4);
        pLo = _mm_add_ps(pLo, _mm_mul_ps(_mm_loadu_ps(current + i), cLo));
        pHi = _mm_add_ps(pHi, _mm_mul_ps(_mm_loadu_ps(current + i + 4), cHi));
        eLo = _mm_add_ps(eLo, _mm_mul_ps(cLo, cLo));
        eHi = _mm_add_ps(eHi, _mm_mul_ps(cHi, cHi));
    }
    _mm_storeu_ps(accP, pLo);
    _mm_storeu_ps(accP + 4, pHi);
    _mm_storeu_ps(accE, eLo);
    _mm_storeu_ps(accE + 4, eHi);
#else
    for (int i = 0; i < kSplicePoints; i += kLanes)
    {
        for (int j = 0; j < kLanes; ++j)
        {
            accP[j] += current[i + j] * candidate[i + j];
            accE[j] += candidate[i + j] * candidate[i + j];
        }
    }
#endif
    product = lanes::reduce(accP);
    energy = lanes::reduce(accE);
}

// Interpolated reads at origin, origin + 2, ...: all share one fraction, so where the span does
// not wrap around the memory's end they reduce to a plain loop over the cells.
inline void readEvenPoints(const float* memory, double origin, float* even)
{
    const int64_t cell = floorToCell(origin);
    const int64_t first = wrapPosition(cell);
    if (first + kSpan + 1 >= kMemoryLength)
    {
        for (int m = 0; m < kEvenPoints; ++m)
            even[m] = readInterpolated(memory, origin + 2.0 * m);
        return;
    }
    const float fraction = static_cast<float>(origin - static_cast<double>(cell));
    const float* cells = memory + first;
    for (int m = 0; m < kEvenPoints; ++m)
    {
        const float a = cells[2 * m];
        const float b = cells[2 * m + 1];
        even[m] = a + fraction * (b - a);
    }
}

} // namespace splicedetail

// Splice lag (600 ... 1200, even) whose 128-point segment best matches the one at `position`:
// searched behind it (`backwards`) or ahead of it. `wide` allows AVX (same bits). Out of line: it runs a few
// dozen times a second, and inlined its scratch would bloat the sample loop's stack frame.
int findSpliceLag(const float* memory, double position, bool backwards, bool wide = false);

} // namespace vrxt590
