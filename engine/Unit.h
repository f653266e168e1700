#pragma once

#include "engine/EngineConstants.h"
#include "engine/LockIn.h"
#include "engine/RateConverter.h"
#include "engine/Smoother.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vrxt590
{

// Host samples whose clock is worked out ahead of the signal (see ClockPlan).
constexpr int kClockChunk = 64;
// Internal samples a chunk may hold and still be run in two passes (see Unit::readChunk()): all of
// them and the output converter's window fit its history together (64 host samples down to about
// 13.5 kHz with the VCO pushing the clock 10 % up).
constexpr int kMaxChunkTicks = kOutputHistoryLength - kOutputTaps;

// The clock of a run of host samples. The VCO, its sine and the clock ratio depend on no signal,
// so they are computed ahead in a tight loop of their own: the sample loop then finds the clock
// ready instead of waiting on a sine and two divisions in every host sample.
struct ClockPlan
{
    double ratio[kClockChunk];         // internal samples per host sample
    double accumulator[kClockChunk];   // clock position after adding the ratio, before any tick
    double remainder[kClockChunk];     // clock position after the ticks
    double firstTickTime[kClockChunk]; // host samples from the first tick to the sample
    int ticks[kClockChunk];            // internal samples due in the host sample
    // Input conversion phase of the first of them, and output conversion phase after them; each
    // part in an array of its own, so that they are worked out in vector registers.
    int firstTickRow[kClockChunk];
    float firstTickFraction[kClockChunk];
    uint32_t firstTickWhole[kClockChunk];
    int outputRow[kClockChunk];
    float outputFraction[kClockChunk];
    int totalTicks = 0;        // internal samples due in the whole run
    double phase[kClockChunk]; // VCO phase in cycles after the step
    // Working space: the depth and the VCO's sine at each sample.
    float depth[kClockChunk];
    float sine[kClockChunk];

    ConverterPhase firstTick(int i) const
    {
        return {firstTickRow[i], firstTickFraction[i], firstTickWhole[i]};
    }
    ConverterPhase output(int i) const { return {outputRow[i], outputFraction[i], 0}; }
};

// Per-block settings of one two-channel unit, in the parameters' plain units.
struct UnitParams
{
    float in[2] = {kDefaultLevel, kDefaultLevel};         // input level, 0 ... 10, 5 = unity
    float regen[2] = {kDefaultRegen, kDefaultRegen};      // feedback, 0 ... 10
    float speed = kDefaultSpeed;                          // VCO speed, 0 ... 10
    float depth = kDefaultDepth;                          // VCO depth, 0 ... 10
    float output = kDefaultLevel;                         // output level, 0 ... 10, 5 = unity
    bool vco = false;                                     // clock from the VCO instead of the crystal
    bool inMix = false;                                   // used by the quad engine
    bool outMix = false;                                  // used by the quad engine
    bool phase = false;                                   // invert the first channel's output
    double delay[2] = {kDefaultDelayMs, kDefaultDelayMs}; // ms
    double pitch[2] = {kDefaultPitch, kDefaultPitch};     // ratio
    // Last, so that a factory program, which holds no locks, is written without them.
    bool lock[2] = {false, false};
};

// One rack unit: two delay channels sharing a 40 kHz clock, a VCO and an output level. The
// per-sample members (step, planClock, stepPlanned, the chunk passes) are inline in
// engine/UnitSamples.h, which only the code that runs them includes: the engine's sample loop and
// the tests and benchmarks that drive a unit directly.
class Unit
{
public:
    Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Allocates and clears the memories and designs the converters. Not on the audio thread.
    // `tablesFrom`, prepared at the same rate before, lends its converter tables instead.
    void prepare(double sampleRate, const Unit* tablesFrom = nullptr);
    // Once per block, before its samples. `pingFeedback` silences the first channel's own feedback.
    void begin(const UnitParams& p, bool pingFeedback);
    // Once per host sample. `vcoPhase` >= 0 imposes the VCO phase in cycles; negative lets it run.
    void step(float in1, float in2, float& out1, float& out2, double vcoPhase = -1.0);
    // The same work split in two: the clock of `n` <= kClockChunk host samples first (phases
    // imposed from `vcoPhases` when given), then one stepPlanned() per sample with its index.
    void planClock(int n, const double* vcoPhases, ClockPlan& plan);
    // Lets planClock() take four sines at a time with AVX2 and FMA (same bits as the library).
    void setWideSine(bool wide) { wideSine = wide; }
    // `Settled`: every level smoother of the unit is at its target (see smoothersSettled()), so
    // their steps, which would change nothing, are left out.
    template <bool Settled = false>
    void stepPlanned(float in1, float in2, float& out1, float& out2, const ClockPlan& plan, int i);
    bool smoothersSettled() const;

    // A chunk of settled samples in two passes, each a tight loop of its own: first every output
    // (the memory is read and the output converter run), then every input (input converter, then
    // quantise and write all the new internal samples at once). The bits are those of
    // stepPlanned<true>(). Allowed when nothing the first pass reads can be written in the
    // chunk's `ticks` internal samples and no input can change what is read (canSplitChunk()).
    bool canSplitChunk(int ticks) const;
    void readChunk(int n, const ClockPlan& plan, float* out1, float* out2);
    void writeChunk(int n, const ClockPlan& plan, const float* in1, const float* in2);

    // For the engine.
    float getOutputGain() const { return outputGain; }
    bool isOutMix() const { return outMix; }
    float takeRunningPeak(int ch);
    double getCurrentVcoPhase() const { return vcoPhaseCycles; }
    int getCurrentLockMode(int ch) const { return channels[ch & 1].lock.mode; }
    int64_t getCurrentLoopStart(int ch) const { return channels[ch & 1].lock.loopStart; }
    int64_t getCurrentLoopEnd(int ch) const { return channels[ch & 1].lock.loopEnd; }
    // Copies peaks, VCO phase, lock modes and loop points into the read-outs (after each block).
    void publishReadouts();

    // Lock-in commands (any thread; taken by the audio thread at the next block start).
    void play(int ch);
    void loop(int ch);
    void setLoopStart(int ch, int64_t samples);
    void setLoopEnd(int ch, int64_t samples);

    // Read-outs (any thread; up to one block old).
    int getUnitMode(int ch) const;
    int64_t getLoopStart(int ch) const;
    int64_t getLoopEnd(int ch) const;
    float getPeak(int ch) const;
    float getVcoPhase() const;

    // Inspection.
    double getSampleRate() const { return sampleRate; }
    int getLatency() const { return tables->getLatency(); }
    const RateTables& getRateTables() const { return *tables; }
    const float* getMemory(int ch) const { return channels[ch & 1].memory.data(); }
    int getWriteIndex(int ch) const { return channels[ch & 1].writeIndex; }
    int getDelaySamples(int ch) const { return channels[ch & 1].currentDelay; }
    double getPitch(int ch) const { return channels[ch & 1].pitch; }
    double getDrift(int ch) const { return channels[ch & 1].drift; }
    bool isSplicing(int ch) const { return channels[ch & 1].splicing; }
    float getFeedbackGain(int ch) const { return channels[ch & 1].feedback.value; }
    float getInputGain(int ch) const { return channels[ch & 1].inputGain.value; }
    double getClockRatio() const { return clockRatio; }
    float getLastInternal(int ch) const { return channels[ch & 1].lastInternal; }
    double getPlayPosition(int ch) const { return channels[ch & 1].lock.playPosition; }

    // Command fields and read-outs shared with other threads (single aligned words).
    std::atomic<int> playCount[2];
    std::atomic<int> loopCount[2];
    std::atomic<int64_t> loopStartRequest[2];
    std::atomic<int64_t> loopEndRequest[2];
    std::atomic<int> lockMode[2];
    std::atomic<int64_t> loopStart[2];
    std::atomic<int64_t> loopEnd[2];
    std::atomic<float> peak[2];
    std::atomic<float> vcoPhase;

private:
    struct Channel
    {
        std::vector<float> memory;
        int writeIndex = 0;
        int targetDelay = 0;
        int currentDelay = 0;
        int fadeFromDelay = 0;
        int fadeCount = kDelayFadeLength;
        double pitch = 1.0;
        double drift = kDriftMin;
        double spliceDrift = 0.0;
        bool splicing = false;
        int spliceCount = 0;
        float lastInternal = 0.0f;
        float lastOutput = 0.0f;
        float runningPeak = 0.0f;
        Smoother inputGain;
        Smoother feedback;
        ChannelConverter converter;
        LockIn lock;
    };

    void produceInternalSample(const ConverterPhase& input);
    float recordPath(Channel& c, float v);
    float readAndAdvance(Channel& c);
    void readRun(Channel& c, float* y, int ticks);
    float pitchRead(Channel& c);

    double sampleRate = 48000.0;
    // Both units of an engine read one copy, so that it stays in the caches half as large.
    RateTables ownTables;
    const RateTables* tables = &ownTables;
    Channel channels[2];
    double clockAccumulator = 0.0;
    double clockRatio = kInternalRate / 48000.0;
    double crystalRatio = kInternalRate / 48000.0; // the clock ratio with the VCO still
    double vcoPhaseCycles = 0.0;
    double vcoIncrement = 0.0;
    Smoother depth;
    Smoother outputLevel;
    float outputGain = 0.0f;
    int quietLimit = 960;
    bool snapPending = true;
    bool wideSine = false;
    bool invertFirst = false;
    bool outMix = false;

    // Two-pass chunks: each channel's output after every host sample and where the chunk's
    // writes start (readChunk()), and its new internal samples before quantising (writeChunk()).
    float chunkOutput[2][kClockChunk] = {};
    float outputBeforeChunk[2] = {};
    int chunkWriteStart[2] = {};
    alignas(16) float pendingInternal[2][kMaxChunkTicks] = {};
};

} // namespace vrxt590
