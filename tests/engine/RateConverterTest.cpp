/*
 * Checks the conversion between a host rate and the 40000 Hz internal rate, from the filter tables
 * up to whole signals. A RateTables object is designed for one rate and then read by one or more
 * converters, which hold only sample histories. The signal tests clear a converter, push enough
 * samples to fill its windows, and then ask for a value at a fraction of a period. Expected
 * results come from arithmetic on constants, sines and impulses, or from comparing two kernel
 * paths bit for bit.
 */
#include "engine/RateConverter.h"
#include "engine/RateConverterKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

using namespace vrxt590;

namespace
{

constexpr double kPi = 3.14159265358979323846;

struct RateCase
{
    double rate;
    int inputTaps;
    int latency;
};

// From 44100 up, the tap counts equal rate * 32 / 48000 taken to the nearest even number: 44100
// gives 29.4, so 30, and 88200 gives 58.8, so 58. The 32000 row does not follow this: 21.3 against
// 24.
const RateCase kRateCases[] = {
    {32000.0, 24, 39}, {44100.0, 30, 38}, {48000.0, 32, 37},
    {88200.0, 58, 37}, {96000.0, 64, 37}, {192000.0, 128, 37},
};

void expectRowsSumToOne(const std::vector<float>& table, int taps)
{
    // The size must hold before the loops index the table. A failed ASSERT leaves only this
    // helper, so the calling test goes on to its next check.
    ASSERT_EQ(table.size(), static_cast<size_t>(kConverterRows) * taps);
    for (int k = 0; k < kConverterRows; ++k)
    {
        double sum = 0.0;
        for (int i = 0; i < taps; ++i)
            sum += table[static_cast<size_t>(k) * taps + i];
        ASSERT_NEAR(sum, 1.0, 1e-5) << "row " << k;
    }
}

} // namespace

TEST(RateConverter, TapCountAndLatencyPerRate)
{
    for (const auto& c : kRateCases)
    {
        RateTables tables;
        tables.design(c.rate);
        EXPECT_EQ(tables.getInputTaps(), c.inputTaps) << c.rate;
        EXPECT_EQ(tables.getLatency(), c.latency) << c.rate;
        expectRowsSumToOne(tables.getInputTable(), c.inputTaps);
        expectRowsSumToOne(tables.getOutputTable(), kOutputTaps);
    }
}

TEST(RateConverter, BesselSeriesMatchesKnownValues)
{
    EXPECT_DOUBLE_EQ(besselI0(0.0), 1.0);
    EXPECT_NEAR(besselI0(1.0), 1.2660658777520082, 1e-12);
    // The tolerance is looser because the value is larger; 1e-9 of 168.6 is still about 6e-12
    // relative.
    EXPECT_NEAR(besselI0(7.0), 168.59390851028968, 1e-9);
}

TEST(RateConverter, OutputRowZeroIsCentredOnTap23)
{
    RateTables tables;
    tables.design(48000.0);
    const float* row = tables.outputRow(0);
    for (int i = 0; i < kOutputTaps; ++i)
        if (i != 23)
            EXPECT_LT(row[i], row[23]) << i;
    // Taps 0 to 46 pair up around 23. Tap 47 has no partner, so it is checked alone.
    for (int j = 1; j <= 23; ++j)
        EXPECT_FLOAT_EQ(row[23 - j], row[23 + j]) << j;
    EXPECT_EQ(row[47], 0.0f); // the window closes at 24 taps from the centre

    // An impulse therefore comes out strongest exactly 24 internal periods later at a = 0.
    ChannelConverter conv;
    conv.clear();
    float best = 0.0f;
    int bestAge = -1;
    for (int age = 0; age < 48; ++age)
    {
        conv.pushOutput(age == 0 ? 1.0f : 0.0f);
        const float y = conv.convertOut(tables, 0.0);
        if (y > best)
        {
            best = y;
            bestAge = age;
        }
    }
    EXPECT_EQ(bestAge, 24);
    EXPECT_FLOAT_EQ(best, row[23]);
}

TEST(RateConverter, ConstantPassesUnchangedAtEveryPhase)
{
    for (double rate : {44100.0, 96000.0})
    {
        RateTables tables;
        tables.design(rate);
        ChannelConverter conv;
        conv.clear();
        // 600 pushes outlast the longest input window here, 64 taps at 96000, so no cleared zeros
        // remain to pull the result down.
        for (int i = 0; i < 600; ++i)
        {
            conv.pushInput(0.5f);
            conv.pushOutput(-0.25f);
        }
        for (double t : {0.0, 0.001, 0.25, 0.5, 0.7731, 0.999999})
        {
            EXPECT_NEAR(conv.convertIn(tables, t), 0.5f, 2e-6) << rate << " t=" << t;
            EXPECT_NEAR(conv.convertOut(tables, t), -0.25f, 1e-6) << rate << " a=" << t;
        }
    }
}

// A slow sine shows where each converter looks: the input one half its length back from the
// instant asked for, the output one 24 internal periods back.
TEST(RateConverter, TimingOfBothConverters)
{
    const double rate = 48000.0;
    RateTables tables;
    tables.design(rate);
    const int taps = tables.getInputTaps();
    const double w = 2.0 * kPi * 440.0;
    ChannelConverter conv;
    conv.clear();
    const int n = 1000;
    for (int i = 0; i <= n; ++i)
    {
        conv.pushInput(static_cast<float>(std::sin(w * i / rate)));
        conv.pushOutput(static_cast<float>(std::sin(w * i / 40000.0)));
    }
    for (double t : {0.0, 0.3, 0.5, 0.9})
    {
        // The fraction moves the two read points in opposite directions. With 32 taps and t = 0.3,
        // the input reads at 1000 - 0.3 - 16 = 983.7 and the output at 1000 + 0.3 - 24 = 976.3.
        const double expectedIn = std::sin(w * (n - t - taps / 2) / rate);
        EXPECT_NEAR(conv.convertIn(tables, t), expectedIn, 1e-3) << t;
        const double expectedOut = std::sin(w * (n + t - 24) / 40000.0);
        EXPECT_NEAR(conv.convertOut(tables, t), expectedOut, 1e-3) << t;
    }
}

TEST(RateConverter, InputFilterLimitsTheBandAt48k)
{
    RateTables tables;
    tables.design(48000.0);
    auto amplitude = [&](double hz)
    {
        ChannelConverter conv;
        conv.clear();
        float peak = 0.0f;
        for (int i = 0; i < 2000; ++i)
        {
            conv.pushInput(static_cast<float>(std::sin(2.0 * kPi * hz * i / 48000.0)));
            // The first outputs are skipped because the 32-tap window still holds cleared zeros
            // and the sine's abrupt start.
            if (i > 100)
                peak = std::max(peak, std::fabs(conv.convertIn(tables, 0.37)));
        }
        return peak;
    };
    EXPECT_NEAR(amplitude(1000.0), 1.0f, 0.01f);
    // 22500 Hz lies above half the internal rate, so whatever passes would fold down to 40000 -
    // 22500 = 17500 Hz.
    EXPECT_LT(amplitude(22500.0), 0.05f);
}

TEST(RateConverter, HistoriesWrapAroundWithoutAGlitch)
{
    RateTables tables;
    tables.design(44100.0);
    ChannelConverter conv;
    conv.clear();
    // Many more pushes than either history holds: the windows keep reading the newest samples.
    for (int i = 0; i < 100000; ++i)
    {
        conv.pushInput(0.75f);
        conv.pushOutput(0.75f);
    }
    EXPECT_NEAR(conv.convertIn(tables, 0.4), 0.75f, 2e-6);
    EXPECT_NEAR(conv.convertOut(tables, 0.4), 0.75f, 2e-6);
}

// Every machine must hear the same bits: the wide-vector path, the baseline path and the
// two-channel calls all keep the same partial sums.
TEST(RateConverter, AllKernelPathsGiveTheSameBits)
{
    // These rates give 30, 32 and 58 taps, which leave 6, 0 and 2 over when divided by eight.
    for (double rate : {44100.0, 48000.0, 88200.0})
    {
        RateTables wide, narrow;
        wide.design(rate, true);
        narrow.design(rate, false);
        ChannelConverter a, b;
        a.clear();
        b.clear();
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        for (int i = 0; i < 700; ++i)
        {
            a.pushInput(dist(rng));
            // The channels get different noise, so a pair call that swapped or mixed them would
            // fail.
            b.pushInput(dist(rng));
            a.pushOutput(dist(rng));
            b.pushOutput(dist(rng));
        }
        for (int k = 0; k < 50; ++k)
        {
            // Runs from 0.0071 to 0.9871, staying below one whole period.
            const double t = k / 50.0 + 0.0071;
            float in1 = 0.0f, in2 = 0.0f, out1 = 0.0f, out2 = 0.0f;
            ChannelConverter::convertInPair(wide, t, a, b, in1, in2);
            ChannelConverter::convertOutPair(wide, t, a, b, out1, out2);
            // Both paths read the same histories, so this relies on a conversion leaving them
            // unchanged.
            ASSERT_EQ(in1, a.convertIn(narrow, t)) << rate << " " << t;
            ASSERT_EQ(in2, b.convertIn(narrow, t)) << rate << " " << t;
            ASSERT_EQ(out1, a.convertOut(narrow, t)) << rate << " " << t;
            ASSERT_EQ(out2, b.convertOut(narrow, t)) << rate << " " << t;
        }
    }
}
