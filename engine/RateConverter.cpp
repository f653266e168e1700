/*
 * Designs the windowed-sinc tables that carry audio between the host rate and the internal clock,
 * and resets a channel's histories. RateTables::design() first fixes the input window length, then
 * fills one table per direction and derives from each a blend table of rows paired with their
 * differences. The inline converters read those blend tables, so design() must run before any
 * conversion.
 */
#include "engine/RateConverter.h"

#include "engine/EngineConstants.h"
#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VRX_CPU_CHECKS 1
#else
#define VRX_CPU_CHECKS 0
#endif

namespace vrxt590
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kKaiserBeta = 7.0;
constexpr int kBesselTerms = 29;
constexpr double kCutoffHz = 19000.0;
constexpr double kOutputSincScale = 0.95; // 19 kHz at the 40 kHz clock
} // namespace

double besselI0(double x)
{
    const double half = x / 2.0;
    double term = 1.0;
    double sum = 1.0;
    // Each term is the last times (half / j) squared, so no factorial is formed; for x = 2 the
    // terms run 1, 1, 0.25.
    for (int j = 1; j <= kBesselTerms; ++j)
    {
        const double r = half / j;
        term *= r * r;
        sum += term;
    }
    return sum;
}

void designSincTable(std::vector<float>& table, int taps, double sincScale)
{
    table.assign(static_cast<size_t>(kConverterRows) * taps, 0.0f);
    const double halfLength = taps / 2;
    const double i0Beta = besselI0(kKaiserBeta);
    for (int k = 0; k < kConverterRows; ++k)
    {
        float* row = table.data() + static_cast<size_t>(k) * taps;
        double sum = 0.0;
        for (int i = 0; i < taps; ++i)
        {
            // Distance of tap i from the filter's centre. With 24 taps, row 0 peaks at tap 11 and
            // row 256 at tap 12: the last row is the first moved on one tap.
            const double t = k / 256.0 + halfLength - 1.0 - i;
            const double a = t * sincScale;
            const double sinc = std::fabs(a) < 1e-12 ? 1.0 : portable::sin(kPi * a) / (kPi * a);
            const double u = t / halfLength;
            const double window =
                std::fabs(u) >= 1.0 ? 0.0 : besselI0(kKaiserBeta * std::sqrt(1.0 - u * u)) / i0Beta;
            const double c = sinc * window;
            row[i] = static_cast<float>(c);
            sum += c;
        }
        // Unity gain at DC for every phase.
        for (int i = 0; i < taps; ++i)
            row[i] = static_cast<float>(static_cast<double>(row[i]) / sum);
    }
}

int inputTapsFor(double sampleRate)
{
    // Doubling the rounded half keeps the count even, so the window has a whole half length: 44.1
    // kHz gives 2 x 15 = 30 taps, 48 kHz gives 32.
    const int taps = std::max(24, 2 * static_cast<int>(std::lround(16.0 * sampleRate / 48000.0)));
    return std::min(taps, kMaxInputTaps);
}

int latencyFor(double sampleRate)
{
    // Half the input window, converted to internal samples, plus half of the 48 output taps.
    return static_cast<int>(std::lround(inputTapsFor(sampleRate) * 0.5 * kInternalRate / sampleRate + 24.0));
}

namespace
{
// Each row followed by its difference to the next, in float, as the blend would compute it.
void makeBlendTable(const std::vector<float>& table, int taps, std::vector<float>& blend)
{
    const size_t width = static_cast<size_t>(taps);
    // One row fewer than the source table: its last row serves only as the end point of row 255's
    // difference.
    blend.assign(static_cast<size_t>(kConverterPhases) * 2 * width, 0.0f);
    for (size_t r = 0; r < static_cast<size_t>(kConverterPhases); ++r)
    {
        const float* row = table.data() + r * width;
        float* out = blend.data() + r * 2 * width;
        for (size_t i = 0; i < width; ++i)
        {
            out[i] = row[i];
            out[width + i] = row[width + i] - row[i];
        }
    }
}
} // namespace

void RateTables::design(double sampleRate, bool allowWideVectors)
{
#if VRX_CPU_CHECKS
    __builtin_cpu_init();
    wideVectors = allowWideVectors && __builtin_cpu_supports("avx");
    lanePermutes = wideVectors && __builtin_cpu_supports("avx2");
#else
    (void) allowWideVectors;
    wideVectors = false;
    lanePermutes = false;
#endif
    inputTaps = inputTapsFor(sampleRate);
    latency = latencyFor(sampleRate);
    designSincTable(inputTable, inputTaps, 2.0 * (kCutoffHz / sampleRate));
    designSincTable(outputTable, kOutputTaps, kOutputSincScale);
    makeBlendTable(inputTable, inputTaps, inputBlendTable);
    makeBlendTable(outputTable, kOutputTaps, outputBlendTable);
}

void ChannelConverter::clear()
{
    std::fill(std::begin(inputHistory), std::end(inputHistory), 0.0f);
    std::fill(std::begin(outputHistory), std::end(outputHistory), 0.0f);
    inputCount = 0;
    outputCount = 0;
    // Must agree with the history's newest entry, since convertOutPair() may take that sample from
    // here.
    newestOutput = 0.0f;
}

} // namespace vrxt590
