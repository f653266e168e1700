#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// exp, log, pow and sin for the engine's coefficients and tables, written with nothing but IEEE
// additions, multiplications and divisions (no fused multiply-adds: the engine is compiled with
// -ffp-contract=off). Every platform's C library has its own versions of these, with results that
// differ in the last bit; these give the same bits on every platform and compiler, so the plug-in
// sounds the same on all of them. They are accurate to a few units in the last place of a double,
// so after rounding to float they almost always equal the correctly rounded result.
namespace vrxt590::portable
{
namespace detail
{
constexpr double kLn2Hi = 0x1.62e42fee00000p-1; // 32 significant bits: k x kLn2Hi is exact
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// pi / 2 in three parts of 33, 33 and 53 bits: n x each of the first two is exact for |n| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kInvHalfPi = 0x1.45f306dc9c883p-1;

// Nearest integer (ties away from zero) of |x| < 2^52, exactly.
inline double nearest(double x)
{
    return x >= 0.0 ? std::floor(x + 0.5) : -std::floor(0.5 - x);
}

// x x 2^k for an integer k, by exponent bits (two steps keep every k of the callers in range).
inline double scaleByPowerOfTwo(double x, int k)
{
    auto power = [](int e)
    {
        const uint64_t bits = static_cast<uint64_t>(e + 1023) << 52;
        double p;
        std::memcpy(&p, &bits, sizeof p);
        return p;
    };
    const int half = k / 2;
    return x * power(half) * power(k - half);
}

// sin r and cos r for |r| <= pi / 4 (Taylor series to r^17 and r^18).
inline double sinPoly(double r)
{
    const double z = r * r;
    double p = -1.0 / 355687428096000.0; // -1/17!
    p = p * z + 1.0 / 1307674368000.0;   // 1/15!
    p = p * z - 1.0 / 6227020800.0;      // -1/13!
    p = p * z + 1.0 / 39916800.0;        // 1/11!
    p = p * z - 1.0 / 362880.0;          // -1/9!
    p = p * z + 1.0 / 5040.0;            // 1/7!
    p = p * z - 1.0 / 120.0;             // -1/5!
    p = p * z + 1.0 / 6.0;               // 1/3!
    return r - r * z * p;
}

inline double cosPoly(double r)
{
    const double z = r * r;
    double p = 1.0 / 6402373705728000.0; // 1/18!
    p = p * z - 1.0 / 20922789888000.0;  // -1/16!
    p = p * z + 1.0 / 87178291200.0;     // 1/14!
    p = p * z - 1.0 / 479001600.0;       // -1/12!
    p = p * z + 1.0 / 3628800.0;         // 1/10!
    p = p * z - 1.0 / 40320.0;           // -1/8!
    p = p * z + 1.0 / 720.0;             // 1/6!
    p = p * z - 1.0 / 24.0;              // -1/4!
    p = p * z + 0.5;                     // 1/2!
    return 1.0 - z * p;
}
} // namespace detail

// e^x.
inline double exp(double x)
{
    using namespace detail;
    if (!(x == x))
        return x;
    if (x > 709.0)
        return HUGE_VAL;
    if (x < -708.0)
        return 0.0;
    // x = k ln 2 + r, |r| <= ln 2 / 2; e^r by its Taylor series to r^13.
    const double k = nearest(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    double p = 1.0 / 6227020800.0;
    for (double d : {479001600.0, 39916800.0, 3628800.0, 362880.0, 40320.0, 5040.0, 720.0, 120.0, 24.0, 6.0,
                     2.0, 1.0, 1.0})
        p = p * r + 1.0 / d;
    return scaleByPowerOfTwo(p, static_cast<int>(k));
}

// Natural logarithm of x > 0 (0 gives -inf, negative or NaN gives NaN).
inline double log(double x)
{
    using namespace detail;
    if (!(x > 0.0))
        return x == 0.0 ? -HUGE_VAL : NAN;
    if (x == HUGE_VAL)
        return x;
    int e = 0;
    double m = std::frexp(x, &e); // exact: x = m 2^e, 0.5 <= m < 1
    if (m < 0.70710678118654752)
    {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.172; series to s^23.
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 1.0 / 23.0;
    for (double d : {21.0, 19.0, 17.0, 15.0, 13.0, 11.0, 9.0, 7.0, 5.0, 3.0})
        p = p * z + 1.0 / d;
    const double logM = 2.0 * s + 2.0 * s * z * p;
    return (e * kLn2Hi + logM) + e * kLn2Lo;
}

// base^exponent in float, for base >= 0 (what the engine's laws need; a negative base gives 0).
inline float pow(float base, float exponent)
{
    if (exponent == 0.0f)
        return 1.0f;
    if (!(base > 0.0f))
        return base == 0.0f && exponent > 0.0f ? 0.0f : (base == 0.0f ? HUGE_VALF : 0.0f);
    return static_cast<float>(exp(static_cast<double>(exponent) * log(static_cast<double>(base))));
}

// sin x for |x| < 2^20.
inline double sin(double x)
{
    using namespace detail;
    const double n = nearest(x * kInvHalfPi);
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    const int quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
    switch (quadrant)
    {
    case 0:
        return sinPoly(r);
    case 1:
        return cosPoly(r);
    case 2:
        return -sinPoly(r);
    default:
        return -cosPoly(r);
    }
}
} // namespace vrxt590::portable
