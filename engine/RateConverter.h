#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vrxt590
{

constexpr int kConverterPhases = 256;
constexpr int kConverterRows = kConverterPhases + 1;
constexpr int kOutputTaps = 48;
constexpr int kInputHistoryLength = 512;
constexpr int kOutputHistoryLength = 256;
// Keeps the input window inside its history (reached at 384 kHz; higher rates keep this length).
constexpr int kMaxInputTaps = 256;

// Kaiser (beta 7) windowed-sinc table of 257 rows by `taps`; each row sums to 1.
void designSincTable(std::vector<float>& table, int taps, double sincScale);

// Modified Bessel function I0 as the 30-term power series used by the window.
double besselI0(double x);

// Number of input taps and latency compensation (internal samples) for a host rate.
int inputTapsFor(double sampleRate);
int latencyFor(double sampleRate);

// Where a conversion falls between two rows of its table, and for the input side how many whole
// host samples back its window ends.
struct ConverterPhase
{
    int row = 0;
    float fraction = 0.0f;
    uint32_t whole = 0;

    // Input side: the instant lies `t` (>= 0) host samples before the newest input.
    static ConverterPhase input(double t);
    // Output side: fraction `a` (0 <= a < 1) of an internal period after the newest output.
    static ConverterPhase output(double a);
};

// The polyphase tables a unit shares between its two channels; read-only after design().
class RateTables
{
public:
    // `allowWideVectors` false keeps the converters on the baseline instruction set (the results
    // are the same bits either way).
    void design(double sampleRate, bool allowWideVectors = true);
    bool usesWideVectors() const { return wideVectors; }
    // AVX2 as well: the newest sample of a window can then come from a register (same bits).
    bool usesLanePermutes() const { return lanePermutes; }

    int getInputTaps() const { return inputTaps; }
    int getLatency() const { return latency; }
    const float* inputRow(int row) const
    {
        return inputTable.data() + static_cast<size_t>(row) * static_cast<size_t>(inputTaps);
    }
    const float* outputRow(int row) const
    {
        return outputTable.data() + static_cast<size_t>(row) * kOutputTaps;
    }
    // Row r followed by its step (row r + 1 minus row r), so that blending two rows costs one
    // multiply-add per tap and reads one contiguous run.
    const float* inputBlend(int row) const
    {
        return inputBlendTable.data() + static_cast<size_t>(row) * 2 * static_cast<size_t>(inputTaps);
    }
    const float* outputBlend(int row) const
    {
        return outputBlendTable.data() + static_cast<size_t>(row) * 2 * kOutputTaps;
    }
    // Bytes held by all four tables.
    size_t getBytes() const
    {
        return (inputTable.capacity() + outputTable.capacity() + inputBlendTable.capacity() +
                outputBlendTable.capacity()) *
               sizeof(float);
    }
    const std::vector<float>& getInputTable() const { return inputTable; }
    const std::vector<float>& getOutputTable() const { return outputTable; }

private:
    int inputTaps = 24;
    int latency = 0;
    bool wideVectors = false;
    bool lanePermutes = false;
    std::vector<float> inputTable;
    std::vector<float> outputTable;
    std::vector<float> inputBlendTable;
    std::vector<float> outputBlendTable;
};

// One channel's pair of converters: host rate -> internal clock and back. The conversions are
// inline in engine/RateConverterKernels.h, included where they run.
class ChannelConverter
{
public:
    void clear();

    void pushInput(float x)
    {
        ++inputCount;
        const uint32_t j = inputCount & (kInputHistoryLength - 1);
        inputHistory[j] = x;
        inputHistory[j + kInputHistoryLength] = x;
    }
    // Band-limited input at `t` host samples (t >= 0) before the newest input sample.
    float convertIn(const RateTables& tables, double t) const;

    void pushOutput(float y)
    {
        ++outputCount;
        const uint32_t j = outputCount & (kOutputHistoryLength - 1);
        outputHistory[j] = y;
        outputHistory[j + kOutputHistoryLength] = y;
        newestOutput = y;
    }
    // Host-rate output at fraction `a` (0 <= a < 1) of an internal period after the newest output.
    float convertOut(const RateTables& tables, double a) const;

    // A run of inputs or outputs at once. The conversions between them then name their place in
    // the run by the count of samples pushed up to it (counts as from the getters), and give the
    // bits that converting right after that push would.
    void pushInputs(const float* x, int n);
    void pushOutputs(const float* y, int n);
    uint32_t getInputCount() const { return inputCount; }
    uint32_t getOutputCount() const { return outputCount; }
    static void convertInPairAt(const RateTables& tables, const ConverterPhase& p, uint32_t count,
                                const ChannelConverter& first, const ChannelConverter& second, float& out1,
                                float& out2);
    static void convertOutPairAt(const RateTables& tables, const ConverterPhase& p, uint32_t count,
                                 const ChannelConverter& first, const ChannelConverter& second, float& out1,
                                 float& out2);

    // Both channels of a unit at once (they share the clock, so the phase and its blend); the
    // results equal those of the single-channel calls.
    static void convertInPair(const RateTables& tables, double t, const ChannelConverter& first,
                              const ChannelConverter& second, float& out1, float& out2);
    static void convertOutPair(const RateTables& tables, double a, const ChannelConverter& first,
                               const ChannelConverter& second, float& out1, float& out2);
    // The same with the phase worked out beforehand.
    static void convertInPair(const RateTables& tables, const ConverterPhase& p,
                              const ChannelConverter& first, const ChannelConverter& second, float& out1,
                              float& out2);
    static void convertOutPair(const RateTables& tables, const ConverterPhase& p,
                               const ChannelConverter& first, const ChannelConverter& second, float& out1,
                               float& out2);

private:
    // The oldest sample of a filter window; the whole window follows it contiguously.
    const float* inputWindow(uint32_t whole, int taps, uint32_t count) const
    {
        return inputHistory + ((count - whole - static_cast<uint32_t>(taps)) & (kInputHistoryLength - 1));
    }
    const float* inputWindow(uint32_t whole, int taps) const { return inputWindow(whole, taps, inputCount); }
    const float* outputWindow(uint32_t count) const
    {
        return outputHistory + ((count - (kOutputTaps - 1)) & (kOutputHistoryLength - 1));
    }
    const float* outputWindow() const { return outputWindow(outputCount); }

    // Each history is kept twice in a row, so every filter window is one contiguous run.
    alignas(32) float inputHistory[2 * kInputHistoryLength] = {};
    alignas(32) float outputHistory[2 * kOutputHistoryLength] = {};
    uint32_t inputCount = 0;
    uint32_t outputCount = 0;
    float newestOutput = 0.0f;
};

} // namespace vrxt590
