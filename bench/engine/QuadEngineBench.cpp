// Throughput of the whole engine and of its hot spots. "xRealTime" is seconds of audio per CPU
// second; "coreShare" the fraction of one core the engine needs to keep up.
#include "bench/common/KnobMoves.h"
#include "bench/common/Noise.h"
#include "engine/PitchSearch.h"
#include "engine/QuadEngine.h"
#include "engine/RateConverter.h"
#include "engine/UnitSamples.h"
#include "tests/common/ReferencePatches.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

using namespace vrxt590;

namespace
{

constexpr int kBlock = 512;

// The host runs every block with denormals flushed to zero; so does the benchmark.
void flushDenormals()
{
#if defined(__SSE__) || defined(_M_X64)
    _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}

using benchnoise::noise;

void setRealTimeCounters(benchmark::State& state, double rate, int samplesPerIteration)
{
    const double audioSeconds = static_cast<double>(state.iterations()) * samplesPerIteration / rate;
    state.counters["xRealTime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["coreShare"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

using benchknobs::Played;

// Arguments: host rate, block size, instruction set (0 baseline, 1 wide where the CPU has it).
void runEngine(benchmark::State& state, const QuadParams& params, bool silenceAfterWarmUp = false,
               Played played = Played::freshlyPrepared)
{
    flushDenormals();
    const double rate = static_cast<double>(state.range(0));
    const int block = static_cast<int>(state.range(1));
    auto engine = std::make_unique<QuadEngine>();
    engine->prepare(rate);
    if (state.range(2) == 0 || !QuadEngine::supports(InstructionSet::kWide))
        engine->setInstructionSet(InstructionSet::kBaseline);
    state.SetLabel(engine->getInstructionSet() == InstructionSet::kWide ? "wide" : "baseline");
    const size_t length = static_cast<size_t>(kBlock) * 64;
    const auto inL = noise(length, benchnoise::inputSeed(0));
    const auto inR = noise(length, benchnoise::inputSeed(1));
    std::vector<float> l(block), r(block);
    size_t offset = 0;
    bool silent = false;
    auto next = [&](const QuadParams& p)
    {
        for (int i = 0; i < block; ++i)
        {
            l[i] = silent ? 0.0f : inL[(offset + i) % length];
            r[i] = silent ? 0.0f : inR[(offset + i) % length];
        }
        offset = (offset + block) % length;
        engine->process(l.data(), r.data(), block, p);
    };
    // Two seconds first, so echoes, splices and the ping loop are under way.
    for (int i = 0; i < static_cast<int>(2.0 * rate / block); ++i)
        next(benchknobs::duringWarmUp(params, played, i, rate, block));
    // Then silence in: the echoes and the feedback still circulate and die away in the memories.
    silent = silenceAfterWarmUp;
    for (auto _ : state)
    {
        next(params);
        benchmark::DoNotOptimize(l.data());
        benchmark::ClobberMemory();
    }
    setRealTimeCounters(state, rate, block);
}

void BM_EngineInitLike(benchmark::State& state)
{
    runEngine(state, reference::fourDelays());
}

void BM_EngineHeavy(benchmark::State& state)
{
    runEngine(state, reference::heavyPatch());
}

void BM_EngineInitLikeAfterKnobMoves(benchmark::State& state)
{
    runEngine(state, reference::fourDelays(), false, Played::knobsMoved);
}

void BM_EngineHeavyAfterKnobMoves(benchmark::State& state)
{
    runEngine(state, reference::heavyPatch(), false, Played::knobsMoved);
}

void BM_EngineHeavySilenceAfterLoud(benchmark::State& state)
{
    runEngine(state, reference::heavyPatch(), true);
}

void BM_EngineInitLikeSilenceAfterLoud(benchmark::State& state)
{
    runEngine(state, reference::fourDelays(), true);
}

// Bytes one engine holds: the object itself, four delay memories and the converter tables.
void BM_MemoryPerInstance(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    auto engine = std::make_unique<QuadEngine>();
    engine->prepare(rate);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.get());
    double bytes = sizeof(QuadEngine);
    for (int u = 0; u < 2; ++u)
    {
        bytes += 2.0 * kMemoryLength * sizeof(float);
        // The second unit may read the first one's tables.
        const RateTables& t = engine->getUnit(u).getRateTables();
        if (u == 0 || &t != &engine->getUnit(0).getRateTables())
            bytes += static_cast<double>(t.getBytes());
    }
    state.counters["bytes"] = bytes;
    state.counters["MB"] = bytes / 1.0e6;
}

// The converters' dot products, per call.
void BM_ConvertIn(benchmark::State& state)
{
    RateTables tables;
    tables.design(static_cast<double>(state.range(0)));
    ChannelConverter conv;
    conv.clear();
    for (float x : noise(600, 3))
        conv.pushInput(x);
    double t = 0.0;
    for (auto _ : state)
    {
        t = t >= 0.99 ? 0.0 : t + 0.0137;
        benchmark::DoNotOptimize(conv.convertIn(tables, t));
    }
}

void BM_ConvertOut(benchmark::State& state)
{
    RateTables tables;
    tables.design(48000.0);
    ChannelConverter conv;
    conv.clear();
    for (float x : noise(300, 4))
        conv.pushOutput(x);
    double a = 0.0;
    for (auto _ : state)
    {
        a = a >= 0.99 ? 0.0 : a + 0.0137;
        benchmark::DoNotOptimize(conv.convertOut(tables, a));
    }
}

// One splice search (301 candidates of 128 points); argument 1 allows the AVX version.
void BM_SpliceSearch(benchmark::State& state)
{
    std::vector<float> memory = noise(kMemoryLength, 5);
    double position = 500000.25;
    const bool wide = state.range(0) != 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(findSpliceLag(memory.data(), position, true, wide));
        position += 1.0;
    }
}

} // namespace

// Every rate and block size on the instruction set the engine picks by itself ...
BENCHMARK(BM_EngineInitLike)
    ->ArgsProduct({{44100, 48000, 96000, 192000}, {32, 512, 4096}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineHeavy)
    ->ArgsProduct({{44100, 48000, 96000, 192000}, {32, 512, 4096}, {1}})
    ->Unit(benchmark::kMicrosecond);
// What users run: the same patches after knobs moved while playing.
BENCHMARK(BM_EngineInitLikeAfterKnobMoves)
    ->ArgsProduct({{48000, 96000}, {512}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineHeavyAfterKnobMoves)
    ->ArgsProduct({{48000, 96000}, {512}, {1}})
    ->Unit(benchmark::kMicrosecond);
// ... and the baseline loop, which any x86-64 runs.
BENCHMARK(BM_EngineHeavy)->ArgsProduct({{48000, 96000}, {512}, {0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineHeavySilenceAfterLoud)
    ->ArgsProduct({{48000, 96000}, {512}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineInitLikeSilenceAfterLoud)
    ->ArgsProduct({{48000}, {512}, {1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryPerInstance)->Arg(44100)->Arg(48000)->Arg(96000)->Arg(192000)->Iterations(1);
BENCHMARK(BM_ConvertIn)->Arg(44100)->Arg(48000)->Arg(96000);
BENCHMARK(BM_ConvertOut);
BENCHMARK(BM_SpliceSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
