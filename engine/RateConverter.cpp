#include "engine/RateConverter.h"

#include "engine/EngineConstants.h"

#include <algorithm>
#include <cmath>

namespace vrxt590
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr double kKaiserBeta = 7.0;
constexpr int kBesselTerms = 29;
constexpr double kCutoffHz = 19000.0;
constexpr double kOutputSincScale = 0.95; // 19 kHz at the 40 kHz clock
constexpr int kLanes = 8;

// Blends two adjacent phase rows and takes the dot product with `x`. Eight partial sums keep
// the loop free of a serial dependency, so the compiler vectorises it without reassociating.
inline float blendDot(const float* rowA, const float* rowB, float g, const float* x, int n)
{
    float acc[kLanes] = {};
    int i = 0;
    for (; i + kLanes <= n; i += kLanes)
    {
        for (int j = 0; j < kLanes; ++j)
        {
            const float c = rowA[i + j] + (rowB[i + j] - rowA[i + j]) * g;
            acc[j] += c * x[i + j];
        }
    }
    float sum = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
    for (; i < n; ++i)
        sum += (rowA[i] + (rowB[i] - rowA[i]) * g) * x[i];
    return sum;
}

inline int rowFor(float q)
{
    return std::min(std::max(static_cast<int>(q), 0), kConverterPhases - 1);
}

} // namespace

double besselI0(double x)
{
    const double half = x / 2.0;
    double term = 1.0;
    double sum = 1.0;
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
            const double t = k / 256.0 + halfLength - 1.0 - i;
            const double a = t * sincScale;
            const double sinc = std::fabs(a) < 1e-12 ? 1.0 : std::sin(kPi * a) / (kPi * a);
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
    const int taps = std::max(24, 2 * static_cast<int>(std::lround(16.0 * sampleRate / 48000.0)));
    return std::min(taps, kMaxInputTaps);
}

int latencyFor(double sampleRate)
{
    return static_cast<int>(std::lround(inputTapsFor(sampleRate) * 0.5 * kInternalRate / sampleRate + 24.0));
}

void RateTables::design(double sampleRate)
{
    inputTaps = inputTapsFor(sampleRate);
    latency = latencyFor(sampleRate);
    designSincTable(inputTable, inputTaps, 2.0 * (kCutoffHz / sampleRate));
    designSincTable(outputTable, kOutputTaps, kOutputSincScale);
}

void ChannelConverter::clear()
{
    std::fill(std::begin(inputHistory), std::end(inputHistory), 0.0f);
    std::fill(std::begin(outputHistory), std::end(outputHistory), 0.0f);
    inputCount = 0;
    outputCount = 0;
}

void ChannelConverter::pushInput(float x)
{
    ++inputCount;
    const uint32_t j = inputCount & (kInputHistoryLength - 1);
    inputHistory[j] = x;
    inputHistory[j + kInputHistoryLength] = x;
}

float ChannelConverter::convertIn(const RateTables& tables, double t) const
{
    const int taps = tables.getInputTaps();
    const double whole = std::trunc(t);
    const double f = t - whole;
    const float q = static_cast<float>(1.0 - f) * 256.0f;
    const int r = rowFor(q);
    const float g = q - static_cast<float>(r);
    const uint32_t w = static_cast<uint32_t>(whole);
    const uint32_t start = (inputCount - w - static_cast<uint32_t>(taps)) & (kInputHistoryLength - 1);
    return blendDot(tables.inputRow(r), tables.inputRow(r + 1), g, inputHistory + start, taps);
}

void ChannelConverter::pushOutput(float y)
{
    ++outputCount;
    const uint32_t j = outputCount & (kOutputHistoryLength - 1);
    outputHistory[j] = y;
    outputHistory[j + kOutputHistoryLength] = y;
}

float ChannelConverter::convertOut(const RateTables& tables, double a) const
{
    const float q = static_cast<float>(a) * 256.0f;
    const int r = rowFor(q);
    const float g = q - static_cast<float>(r);
    const uint32_t start = (outputCount - (kOutputTaps - 1)) & (kOutputHistoryLength - 1);
    return blendDot(tables.outputRow(r), tables.outputRow(r + 1), g, outputHistory + start, kOutputTaps);
}

} // namespace vrxt590
