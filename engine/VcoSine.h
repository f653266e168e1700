#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VRX_SINE_WIDE 1
#else
#define VRX_SINE_WIDE 0
#endif

namespace vrxt590
{

// 2 pi as the VCO's float arithmetic has it.
constexpr float kVcoTwoPi = 6.2831855f;

// The VCO's sine, four at a time, for the wide instruction set. It evaluates, in double with
// fused multiply-adds, the same quarter-turn reduction and polynomials as the C library's
// single-precision sine does on processors with FMA, so it returns the library's bits for every
// argument the VCO produces (0 <= y < 2 pi: every one of them was compared once, and a test keeps
// a sample of them and every float near the method's edges). The baseline loop calls the
// library itself.
namespace sinedetail
{
// Quarter-turn reduction: n = nearest integer to y / (pi / 2), computed from y x 2^24 / (pi / 2).
constexpr double kQuarterTurnsScaled = 0x1.45f306dc9c883p+23;
constexpr double kQuarterTurn = 0x1.921fb54442d18p+0;
// sin r ~ r + s1 r^3 + (s2 + s3 r^2) r^5
constexpr double kS1 = -0x1.555545995a603p-3;
constexpr double kS2 = 0x1.1107605230bc4p-7;
constexpr double kS3 = -0x1.994eb3774cf24p-13;
// cos r ~ (c0 + c1 r^2) + c2 r^4 + (c3 + c4 r^2) r^6
constexpr double kC0 = 1.0;
constexpr double kC1 = -0x1.ffffffd0c621cp-2;
constexpr double kC2 = 0x1.55553e1068f19p-5;
constexpr double kC3 = -0x1.6c087e89a359dp-10;
constexpr double kC4 = 0x1.99343027bf8c3p-16;
// Below this the library returns its argument.
constexpr float kTiny = 0x1p-12f;
} // namespace sinedetail

#if VRX_SINE_WIDE
__attribute__((target("avx,avx2,fma"))) inline __m128 sineFour(__m128 y)
{
    using namespace sinedetail;
    const __m256d x = _mm256_cvtps_pd(y);
    const __m128i truncated = _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(kQuarterTurnsScaled)));
    const __m128i n = _mm_srai_epi32(_mm_add_epi32(truncated, _mm_set1_epi32(0x800000)), 24);
    const __m256d r = _mm256_fnmadd_pd(_mm256_cvtepi32_pd(n), _mm256_set1_pd(kQuarterTurn), x);
    const __m256d r2 = _mm256_mul_pd(r, r);
    // Lane masks from bits 0 and 1 of n, widened to 64 bits.
    const __m256i n64 = _mm256_cvtepi32_epi64(n);
    const __m256d odd = _mm256_castsi256_pd(
        _mm256_cmpeq_epi64(_mm256_and_si256(n64, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1)));
    const __m256d negative = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_srli_epi64(n64, 1), 63));

    // Even n: +-sin r (the sign flips r itself).
    const __m256d rs = _mm256_xor_pd(r, negative);
    const __m256d a = _mm256_fmadd_pd(r2, _mm256_set1_pd(kS3), _mm256_set1_pd(kS2));
    const __m256d r3 = _mm256_mul_pd(r2, rs);
    const __m256d r5 = _mm256_mul_pd(r2, r3);
    const __m256d b = _mm256_fmadd_pd(r3, _mm256_set1_pd(kS1), rs);
    const __m256d sine = _mm256_fmadd_pd(a, r5, b);

    // Odd n: +-cos r (the sign flips the coefficients).
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d c = _mm256_fmadd_pd(r2, _mm256_xor_pd(_mm256_set1_pd(kC1), negative),
                                      _mm256_xor_pd(_mm256_set1_pd(kC0), negative));
    const __m256d d = _mm256_fmadd_pd(r2, _mm256_xor_pd(_mm256_set1_pd(kC4), negative),
                                      _mm256_xor_pd(_mm256_set1_pd(kC3), negative));
    const __m256d r6 = _mm256_mul_pd(r2, r4);
    const __m256d e = _mm256_fmadd_pd(r4, _mm256_xor_pd(_mm256_set1_pd(kC2), negative), c);
    const __m256d cosine = _mm256_fmadd_pd(d, r6, e);

    const __m128 result = _mm256_cvtpd_ps(_mm256_blendv_pd(sine, cosine, odd));
    return _mm_blendv_ps(result, y, _mm_cmplt_ps(y, _mm_set1_ps(kTiny)));
}

// sin(float(phase) x 2 pi) for the first 4 x `groups` phases (in cycles, 0 <= phase < 1).
__attribute__((target("avx,avx2,fma"))) inline void vcoSines(const double* phases, int groups, float* out)
{
    for (int g = 0; g < groups; ++g)
    {
        const __m128 y = _mm_mul_ps(_mm256_cvtpd_ps(_mm256_loadu_pd(phases + 4 * g)), _mm_set1_ps(kVcoTwoPi));
        _mm_storeu_ps(out + 4 * g, sineFour(y));
    }
}
#endif

} // namespace vrxt590
