#pragma once

// Eight partial sums added up in one fixed order, ((0 + 1) + (2 + 3)) + ((4 + 5) + (6 + 7)),
// shared by the converters and the splice search so that every instruction set gives the same
// bits.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VRX_LANE_SUMS_AVX 1
#else
#define VRX_LANE_SUMS_AVX 0
#endif

namespace vrxt590::lanes
{

constexpr int kLanes = 8;

inline float reduce(const float* acc)
{
    return ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
}

#if VRX_LANE_SUMS_AVX
// reduce() of two registers at once without leaving them: pairs, then quads, then the two halves
// (each add is commutative, so the order is reduce()'s).
__attribute__((target("avx"))) inline void reducePair(__m256 a, __m256 b, float& sumA, float& sumB)
{
    __m256 h = _mm256_hadd_ps(a, b); // a01 a23 b01 b23 | a45 a67 b45 b67
    h = _mm256_hadd_ps(h, h);        // a0123 b0123 . . | a4567 b4567 . .
    const __m128 s = _mm_add_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
    sumA = _mm_cvtss_f32(s);
    sumB = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)));
}
#endif

} // namespace vrxt590::lanes
