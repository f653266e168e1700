// The whole processBlock as a host calls it, reported as seconds of audio per CPU second
// ("xRealTime") and as the share of one core ("coreShare").
#include "PatchedProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
using benchpatch::kBlock;

void runProcessBlock(benchmark::State& state, const vrxt590::QuadParams& patch,
                     benchpatch::Played played = benchpatch::Played::freshlyPrepared)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const double rate = (double) state.range(0);
    VRXT590AudioProcessor processor;
    juce::AudioBuffer<float> input(2, kBlock), buffer(2, kBlock);
    benchpatch::fillNoise(input);
    if (!benchpatch::preparePatched(processor, patch, rate, input, buffer, played))
    {
        state.SkipWithError("the parameters do not give the engine the patch");
        return;
    }
    juce::MidiBuffer midi;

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
    runProcessBlock(state, reference::fourDelays());
}
void BM_ProcessBlockHeavy(benchmark::State& state)
{
    runProcessBlock(state, reference::heavyPatch());
}
void BM_ProcessBlockInitAfterKnobMoves(benchmark::State& state)
{
    runProcessBlock(state, reference::fourDelays(), benchpatch::Played::knobsMoved);
}
void BM_ProcessBlockHeavyAfterKnobMoves(benchmark::State& state)
{
    runProcessBlock(state, reference::heavyPatch(), benchpatch::Played::knobsMoved);
}
} // namespace

BENCHMARK(BM_ProcessBlockInit)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessBlockHeavy)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
// What users run: the same patches after knobs moved while playing.
BENCHMARK(BM_ProcessBlockInitAfterKnobMoves)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessBlockHeavyAfterKnobMoves)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
