// The whole processBlock as a host calls it, reported as seconds of audio per CPU second
// ("xRealTime") and as the share of one core ("coreShare").
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int kBlock = 512;

// The same two patches as the engine benchmark runs, so the two figures compare.
void initWithFourDelays(VRXT590AudioProcessor& p)
{
    p.setCurrentProgram(0);
    const float delays[] = {250.0f, 375.0f, 500.0f, 625.0f};
    for (int c = 0; c < 4; ++c)
        p.setParam(ids::delay[c], delays[c]);
}

void heavyPatch(VRXT590AudioProcessor& p)
{
    initWithFourDelays(p);
    const float ratios[] = {1.5f, 0.75f, 2.0f, 0.5f};
    for (int c = 0; c < 4; ++c)
    {
        p.setParam(ids::pitch[c], ratios[c]);
        p.setParam(ids::regen[c], c == 0 ? 7.0f : 4.0f); // channel A: the ping loop
    }
    for (int u = 0; u < 2; ++u)
    {
        p.setParam(ids::vco[u], 1.0f);
        p.setParam(ids::depth[u], 5.0f);
        p.setParam(ids::speed[u], 4.0f);
    }
    p.setParam(ids::routing, 3.0f);
}

void runProcessBlock(benchmark::State& state, void (*setUp)(VRXT590AudioProcessor&))
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const double rate = (double) state.range(0);
    VRXT590AudioProcessor processor;
    setUp(processor);
    processor.prepareToPlay(rate, kBlock);

    juce::AudioBuffer<float> input(2, kBlock), buffer(2, kBlock);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            input.setSample(ch, i, noise(rng));
    juce::MidiBuffer midi;
    // Two seconds first, as in the engine benchmark, so echoes, splices and the ping loop are
    // under way.
    for (int i = 0; i < (int) (2.0 * rate / kBlock); ++i)
    {
        buffer.makeCopyOf(input, true);
        processor.processBlock(buffer, midi);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true); // a fresh block each time, as from a host
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const double audioSeconds = (double) state.iterations() * kBlock / rate;
    state.counters["xRealTime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["coreShare"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProcessBlockInit(benchmark::State& state)
{
    runProcessBlock(state, initWithFourDelays);
}
void BM_ProcessBlockHeavy(benchmark::State& state)
{
    runProcessBlock(state, heavyPatch);
}
} // namespace

BENCHMARK(BM_ProcessBlockInit)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessBlockHeavy)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
