#include "engine/PitchSearch.h"

#include "engine/EngineConstants.h"
#include "engine/MemoryRead.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VRX_SEARCH_SSE 1
#else
#define VRX_SEARCH_SSE 0
#endif

namespace vrxt590
{

namespace
{

// Every compared point lies an even distance from the current segment, so one interpolated
// read per even offset covers the whole search: 1200 + 254 samples, every second one.
constexpr int kSpan = kSpliceLagMax + 2 * (kSplicePoints - 1);
constexpr int kEvenPoints = kSpan / 2 + 1;
constexpr int kLanes = 8;

float dot(const float* a, const float* b)
{
    float acc[kLanes] = {};
#if VRX_SEARCH_SSE
    __m128 lo = _mm_setzero_ps();
    __m128 hi = _mm_setzero_ps();
    for (int i = 0; i < kSplicePoints; i += kLanes)
    {
        lo = _mm_add_ps(lo, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
        hi = _mm_add_ps(hi, _mm_mul_ps(_mm_loadu_ps(a + i + 4), _mm_loadu_ps(b + i + 4)));
    }
    _mm_storeu_ps(acc, lo);
    _mm_storeu_ps(acc + 4, hi);
#else
    for (int i = 0; i < kSplicePoints; i += kLanes)
        for (int j = 0; j < kLanes; ++j)
            acc[j] += a[i + j] * b[i + j];
#endif
    return ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
}

} // namespace

int findSpliceLag(const float* memory, double position, bool backwards)
{
    static_assert(kSplicePoints % kLanes == 0, "segments are whole vectors");
    // Even samples from `origin`: backwards the current segment sits at the end of the span,
    // forwards at its start.
    const double origin = backwards ? position - kSpliceLagMax : position;
    float even[kEvenPoints];
    for (int m = 0; m < kEvenPoints; ++m)
        even[m] = readInterpolated(memory, origin + 2.0 * m);

    const float* current = even + (backwards ? kSpliceLagMax / 2 : 0);
    float bestScore = -1e30f;
    int bestLag = kSpliceLagMax;
    for (int lag = kSpliceLagMin; lag <= kSpliceLagMax; lag += kSpliceLagStep)
    {
        const float* candidate = even + (backwards ? (kSpliceLagMax - lag) / 2 : lag / 2);
        const float score = dot(current, candidate) / std::sqrt(1e-9f + dot(candidate, candidate));
        if (score > bestScore)
        {
            bestScore = score;
            bestLag = lag;
        }
    }
    return bestLag;
}

} // namespace vrxt590
