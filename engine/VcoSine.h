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

// The VCO's sine: the quarter-turn reduction and polynomials of the C library's single-precision
// sine, evaluated in double with plain multiplications and additions (no fused multiply-adds), so
// the scalar form below and the four-lane form for the wide instruction set give the same bits on
// every platform, whatever its C library does. The reduction is exact as in the library (pi / 2 in
// two parts); the polynomials differ from the library's fused evaluation by about one unit in the
// last place of a double, which after rounding to float changes the result for a handful of the
// floats in the turn (a test counts them).
namespace sinedetail
{
// Quarter-turn reduction: n = nearest integer to y / (pi / 2), computed from y x 2^24 / (pi / 2).
constexpr double kQuarterTurnsScaled = 0x1.45f306dc9c883p+23;
// pi / 2 = kQuarterTurn1 + kQuarterTurn2; n x each part is exact for the n of one turn (0 to 4), and
// so is y - n x kQuarterTurn1, which leaves one rounding, as a fused multiply-add has.
constexpr double kQuarterTurn1 = 0x1.921fb54442d10p+0;
constexpr double kQuarterTurn2 = 0x1p-49;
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

// sin y for 0 <= y < 2 pi.
inline float vcoSine(float y)
{
    using namespace sinedetail;
    if (y < kTiny)
        return y;
    const double x = y;
    const int n = (static_cast<int>(x * kQuarterTurnsScaled) + 0x800000) >> 24;
    const double r = (x - n * kQuarterTurn1) - n * kQuarterTurn2;
    const double r2 = r * r;
    const double sign = (n & 2) != 0 ? -1.0 : 1.0;
    if ((n & 1) == 0)
    {
        const double rs = r * sign;
        const double a = r2 * kS3 + kS2;
        const double r3 = r2 * rs;
        const double r5 = r2 * r3;
        const double b = r3 * kS1 + rs;
        return static_cast<float>(a * r5 + b);
    }
    const double r4 = r2 * r2;
    const double c = r2 * (kC1 * sign) + kC0 * sign;
    const double d = r2 * (kC4 * sign) + kC3 * sign;
    const double r6 = r2 * r4;
    const double e = r4 * (kC2 * sign) + c;
    return static_cast<float>(d * r6 + e);
}

#if VRX_SINE_WIDE
// a x b + c with two roundings, as vcoSine has it.
__attribute__((target("avx"))) inline __m256d mulAdd(__m256d a, __m256d b, __m256d c)
{
    return _mm256_add_pd(_mm256_mul_pd(a, b), c);
}

// vcoSine four at a time, operation for operation.
__attribute__((target("avx,avx2"))) inline __m128 sineFour(__m128 y)
{
    using namespace sinedetail;
    const __m256d x = _mm256_cvtps_pd(y);
    const __m128i truncated = _mm256_cvttpd_epi32(_mm256_mul_pd(x, _mm256_set1_pd(kQuarterTurnsScaled)));
    const __m128i n = _mm_srai_epi32(_mm_add_epi32(truncated, _mm_set1_epi32(0x800000)), 24);
    const __m256d nd = _mm256_cvtepi32_pd(n);
    const __m256d r = _mm256_sub_pd(_mm256_sub_pd(x, _mm256_mul_pd(nd, _mm256_set1_pd(kQuarterTurn1))),
                                    _mm256_mul_pd(nd, _mm256_set1_pd(kQuarterTurn2)));
    const __m256d r2 = _mm256_mul_pd(r, r);
    // Lane masks from bits 0 and 1 of n, widened to 64 bits.
    const __m256i n64 = _mm256_cvtepi32_epi64(n);
    const __m256d odd = _mm256_castsi256_pd(
        _mm256_cmpeq_epi64(_mm256_and_si256(n64, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1)));
    const __m256d negative = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_srli_epi64(n64, 1), 63));

    // Even n: +-sin r (the sign flips r itself).
    const __m256d rs = _mm256_xor_pd(r, negative);
    const __m256d a = mulAdd(r2, _mm256_set1_pd(kS3), _mm256_set1_pd(kS2));
    const __m256d r3 = _mm256_mul_pd(r2, rs);
    const __m256d r5 = _mm256_mul_pd(r2, r3);
    const __m256d b = mulAdd(r3, _mm256_set1_pd(kS1), rs);
    const __m256d sine = mulAdd(a, r5, b);

    // Odd n: +-cos r (the sign flips the coefficients).
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d c = mulAdd(r2, _mm256_xor_pd(_mm256_set1_pd(kC1), negative),
                             _mm256_xor_pd(_mm256_set1_pd(kC0), negative));
    const __m256d d = mulAdd(r2, _mm256_xor_pd(_mm256_set1_pd(kC4), negative),
                             _mm256_xor_pd(_mm256_set1_pd(kC3), negative));
    const __m256d r6 = _mm256_mul_pd(r2, r4);
    const __m256d e = mulAdd(r4, _mm256_xor_pd(_mm256_set1_pd(kC2), negative), c);
    const __m256d cosine = mulAdd(d, r6, e);

    const __m128 result = _mm256_cvtpd_ps(_mm256_blendv_pd(sine, cosine, odd));
    return _mm_blendv_ps(result, y, _mm_cmplt_ps(y, _mm_set1_ps(kTiny)));
}

// sin(float(phase) x 2 pi) for the first 4 x `groups` phases (in cycles, 0 <= phase < 1).
__attribute__((target("avx,avx2"))) inline void vcoSines(const double* phases, int groups, float* out)
{
    for (int g = 0; g < groups; ++g)
    {
        const __m128 y = _mm_mul_ps(_mm256_cvtpd_ps(_mm256_loadu_pd(phases + 4 * g)), _mm_set1_ps(kVcoTwoPi));
        _mm_storeu_ps(out + 4 * g, sineFour(y));
    }
}
#endif

} // namespace vrxt590
