// The engine's own exp, log, pow and sin: close to the C library's everywhere the engine uses them
// (they replace it so that every platform gets the same bits).
#include "engine/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <algorithm>

namespace portable = vrxt590::portable;

namespace
{
// Relative difference in units of the double epsilon.
double epsilonsApart(double mine, double library)
{
    return std::fabs(mine - library) / (std::fabs(library) * std::numeric_limits<double>::epsilon());
}
} // namespace

TEST(PortableMath, DoubleFunctionsStayWithinAFewUnitsOfTheLibrary)
{
#if !defined(__GLIBC__)
    // Other C libraries are less exact (MinGW's sin is hundreds of units off at 200).
    GTEST_SKIP() << "compared with glibc only";
#endif
    struct Case
    {
        const char* name;
        double from, to;
        double (*mine)(double);
        double (*library)(double);
    };
    const Case cases[] = {
        // Smoothing and limiter coefficients: exp(-1 / (seconds x rate)).
        {"exp", -2.0, 0.0, portable::exp, [](double x) { return std::exp(x); }},
        {"exp wide", -700.0, 700.0, portable::exp, [](double x) { return std::exp(x); }},
        {"log", 1e-6, 1e6, portable::log, [](double x) { return std::log(x); }},
        // The converter tables' sinc: sin(pi a) for |a| up to the longest half-kernel.
        {"sin", -200.0, 200.0, portable::sin, [](double x) { return std::sin(x); }},
    };
    for (const auto& c : cases)
    {
        double worst = 0.0;
        for (int i = 0; i <= 200000; ++i)
        {
            const double x = c.from + (c.to - c.from) * i / 200000.0;
            const double library = c.library(x);
            if (library != 0.0 && std::fabs(library) > 1e-12)
                worst = std::max(worst, epsilonsApart(c.mine(x), library));
        }
        EXPECT_LT(worst, 4.0) << c.name;
    }
}

TEST(PortableMath, FloatPowerOfTheLawsIsWithinOneUnitOfTheLibrary)
{
    // Bases and exponents of the level, feedback and VCO-speed laws.
    for (int i = 0; i <= 100000; ++i)
    {
        const float u = static_cast<float>(i) / 100000.0f;
        for (auto [base, exponent] :
             {std::pair{10.0f, 2.0f * u - 1.0f}, std::pair{u, 1.3f}, std::pair{u, 1.7f}, std::pair{40.0f, u}})
        {
            const float mine = portable::pow(base, exponent);
            const float library = std::pow(base, exponent);
            EXPECT_LE(std::fabs(mine - library), std::fabs(library) * std::numeric_limits<float>::epsilon())
                << base << "^" << exponent;
        }
    }
}

TEST(PortableMath, EdgeValues)
{
    EXPECT_EQ(portable::pow(0.0f, 1.3f), 0.0f);
    EXPECT_EQ(portable::pow(5.0f, 0.0f), 1.0f);
    EXPECT_EQ(portable::pow(-1.0f, 1.3f), 0.0f);
    EXPECT_EQ(portable::exp(0.0), 1.0);
    EXPECT_EQ(portable::exp(-1000.0), 0.0);
    EXPECT_TRUE(std::isinf(portable::exp(1000.0)));
    EXPECT_TRUE(std::isnan(portable::exp(NAN)));
    EXPECT_EQ(portable::log(1.0), 0.0);
    EXPECT_TRUE(std::isinf(portable::log(0.0)));
    EXPECT_TRUE(std::isnan(portable::log(-1.0)));
    EXPECT_EQ(portable::sin(0.0), 0.0);
}
