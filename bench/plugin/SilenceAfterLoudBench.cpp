// The cost of processing silence right after loud input, against the cost of processing signal,
// as the ratio "silenceOverSignal". Decaying feedback tails are where denormals would appear; with
// them flushed the ratio stays near 1.
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace
{
constexpr int kBlock = 512;
constexpr int kBlocksPerPhase = 200; // about 2 s at 48 kHz

// Long feedback tails on all four channels: the tails decay through the denormal range.
void decayingTails(VRXT590AudioProcessor& p)
{
    p.setCurrentProgram(0);
    const float delays[] = {31.0f, 47.0f, 73.0f, 97.0f};
    for (int c = 0; c < 4; ++c)
    {
        p.setParam(ids::delay[c], delays[c]);
        p.setParam(ids::regen[c], 4.5f);
    }
}

double secondsFor(VRXT590AudioProcessor& p, juce::AudioBuffer<float>& buffer,
                  const juce::AudioBuffer<float>& input)
{
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlocksPerPhase; ++i)
    {
        buffer.makeCopyOf(input, true);
        p.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SilenceAfterLoudInput(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VRXT590AudioProcessor processor;
    decayingTails(processor);
    processor.prepareToPlay(48000.0, kBlock);

    juce::AudioBuffer<float> loud(2, kBlock), silence(2, kBlock), buffer(2, kBlock);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            loud.setSample(ch, i, noise(rng));
    silence.clear();

    double signalSeconds = 0.0, silenceSeconds = 0.0;
    for (auto _ : state)
    {
        signalSeconds += secondsFor(processor, buffer, loud);
        silenceSeconds += secondsFor(processor, buffer, silence);
    }
    state.counters["silenceOverSignal"] = silenceSeconds / signalSeconds;
    state.counters["xRealTimeSilence"] =
        (double) state.iterations() * kBlocksPerPhase * kBlock / 48000.0 / silenceSeconds;
}
} // namespace

BENCHMARK(BM_SilenceAfterLoudInput)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
