#pragma once

#include "engine/Smoother.h"
#include "engine/Unit.h"

#include <cstdint>

namespace vrxt590
{

// Per-block settings of the whole engine.
struct QuadParams
{
    UnitParams unit[2];            // first = channels A/B, second = C/D
    int routing = kDefaultRouting; // 0 par, 1 series, 2 cross, 3 ping
    bool link = kDefaultLink;      // second VCO follows the first
    bool dual = false;             // only the first unit is heard, in parallel
    // Last, so that a factory program, which leaves the power alone, is written without it.
    bool power = kDefaultPower; // effect in; off passes the input through
};

// Instruction sets the sample loop is compiled for. Both give the same bits; prepare() picks the
// widest the processor has.
enum class InstructionSet
{
    kBaseline, // any x86-64
    kWide      // AVX2, FMA (only in the VCO's sine, written out; nothing is contracted), BMI1/2, SSE4.2
};

// Two units under one of four routings, with the ping loop, power and quad/dual crossfades.
class QuadEngine
{
public:
    QuadEngine();
    QuadEngine(const QuadEngine&) = delete;
    QuadEngine& operator=(const QuadEngine&) = delete;

    // Not on the audio thread: allocates the units' memories.
    void prepare(double sampleRate);
    // In place; nothing is allocated. A block of 0 samples still takes commands and publishes.
    void process(float* left, float* right, int numSamples, const QuadParams& params);

    static bool supports(InstructionSet set);
    // For tests and benchmarks (call after prepare); an unsupported set falls back to the baseline.
    void setInstructionSet(InstructionSet set);
    InstructionSet getInstructionSet() const { return instructionSet; }
    // For tests and benchmarks: false runs every chunk sample by sample (the same bits, slower).
    void setChunkSplitting(bool allowed) { splitChunks = allowed; }

    // Unit 0 holds channels A and B, unit 1 channels C and D.
    Unit& getUnit(int index) { return units[index & 1]; }
    const Unit& getUnit(int index) const { return units[index & 1]; }

    // Read-outs by channel (0 = A ... 3 = D) or unit.
    float getPeak(int channel) const { return units[(channel >> 1) & 1].getPeak(channel & 1); }
    float getVcoPhase(int unit) const { return units[unit & 1].getVcoPhase(); }
    int getLockMode(int channel) const { return units[(channel >> 1) & 1].getUnitMode(channel & 1); }
    int64_t getLoopStart(int channel) const { return units[(channel >> 1) & 1].getLoopStart(channel & 1); }
    int64_t getLoopEnd(int channel) const { return units[(channel >> 1) & 1].getLoopEnd(channel & 1); }

    // Inspection.
    double getSampleRate() const { return sampleRate; }
    float getPingFeedback() const { return pingFeedback.value; }
    float getLimiterEnvelope() const { return envelope; }
    float getPowerMix() const { return powerMix.value; }
    float getQuadMix() const { return quadMix.value; }
    float getRoutingWeight(int routing) const;
    // Every level, feedback, routing and mix smoother at rest: blocks then run on the block path.
    bool smoothersSettled() const;

private:
    void setUp(const QuadParams& params);
    void runSamples(float* left, float* right, int numSamples, const QuadParams& params);
    void runSamplesBaseline(float* left, float* right, int numSamples, const QuadParams& params);
    void runSamplesWide(float* left, float* right, int numSamples, const QuadParams& params);
    // The routing's weights for one sample.
    struct Weights
    {
        float par, series, cross, ping, feedback, power, quad;
    };
    Weights settledWeights() const;
    Weights nextWeights();
    float limitedPingFeedback(float feedback);
    void firstInputs(const Weights& w, float l, float r, bool inMix, float& inA, float& inB);
    void secondInputs(const Weights& w, float l, float r, float a, float b, bool inMix, float& inC,
                      float& inD) const;
    // The units' outputs after their output gains `g1` and `g2`, out-mixes, the quad mix and power;
    // `left` and `right` come in as the sample's input.
    void mixOutputs(const Weights& w, float g1, float g2, float a, float b, float c, float d, float& left,
                    float& right) const;
    void runSplitChunk(float* left, float* right, int n, bool inMix1, bool inMix2);
    template <bool Settled>
    void runSample(float& left, float& right, const ClockPlan& firstClock, const ClockPlan& secondClock,
                   int j, bool inMix1, bool inMix2);

    Unit units[2];
    // The units' clocks for the next samples (see ClockPlan), kept with the engine's other state.
    ClockPlan firstClock;
    ClockPlan secondClock;
    double linkedPhase[kClockChunk] = {};
    // A split chunk's unit outputs, then the unit inputs they lead to (see runSplitChunk()).
    float chunkA[kClockChunk] = {};
    float chunkB[kClockChunk] = {};
    float chunkC[kClockChunk] = {};
    float chunkD[kClockChunk] = {};
    float chunkInA[kClockChunk] = {};
    float chunkInB[kClockChunk] = {};
    float chunkInC[kClockChunk] = {};
    float chunkInD[kClockChunk] = {};
    double sampleRate = 48000.0;
    Smoother par;
    Smoother series;
    Smoother cross;
    Smoother ping;
    Smoother pingFeedback;
    Smoother powerMix;
    Smoother quadMix;
    float previousA = 0.0f;
    float previousC = 0.0f;
    float previousD = 0.0f;
    float envelope = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    bool snapPending = true;
    InstructionSet instructionSet = InstructionSet::kBaseline;
    bool splitChunks = true;
};

} // namespace vrxt590
