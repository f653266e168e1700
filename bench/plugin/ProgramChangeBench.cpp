// What a program change costs the audio thread: the block in which the new program lands (new
// delays crossfading, every level smoothing towards its new value) against a plain block.
// "landingWorstUs" and "plainWorstUs" are the slowest of each; "landingOverPlain" their medians'
// ratio. Programs are visited in order, all 201, at 512 samples a block.
#include "PatchedProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
using benchpatch::kBlock;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ProgramChangeBlock(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const double rate = (double) state.range(0);
    VRXT590AudioProcessor processor;
    juce::AudioBuffer<float> input(2, kBlock), buffer(2, kBlock);
    benchpatch::fillNoise(input);
    if (!benchpatch::preparePatched(processor, reference::heavyPatch(), rate, input, buffer))
    {
        state.SkipWithError("the parameters do not give the engine the patch");
        return;
    }
    juce::MidiBuffer midi;
    auto timedBlock = [&]
    {
        buffer.makeCopyOf(input, true);
        const auto start = Clock::now();
        processor.processBlock(buffer, midi);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    std::vector<double> plain, landing;
    int program = 0;
    for (auto _ : state)
    {
        // Settled blocks first, so the plain block is one where nothing moves.
        for (int i = 0; i < 8; ++i)
            timedBlock();
        plain.push_back(timedBlock());
        state.PauseTiming();
        processor.setCurrentProgram(program); // the message thread's part, not timed
        program = (program + 1) % processor.getNumPrograms();
        state.ResumeTiming();
        landing.push_back(timedBlock());
    }
    state.counters["plainMedianUs"] = 1e6 * median(plain);
    state.counters["plainWorstUs"] =
        plain.empty() ? 0.0 : 1e6 * *std::max_element(plain.begin(), plain.end());
    state.counters["landingMedianUs"] = 1e6 * median(landing);
    state.counters["landingWorstUs"] =
        landing.empty() ? 0.0 : 1e6 * *std::max_element(landing.begin(), landing.end());
    state.counters["landingOverPlain"] = median(plain) > 0.0 ? median(landing) / median(plain) : 0.0;
}
} // namespace

BENCHMARK(BM_ProgramChangeBlock)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond)->Iterations(402);
