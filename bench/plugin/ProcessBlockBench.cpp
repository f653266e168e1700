// The whole processBlock as a host calls it, reported as seconds of audio per CPU second
// ("xRealTime") and as the share of one core ("coreShare").
#include "processor/PluginProcessor.h"
#include "tests/common/ReferencePatches.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int kBlock = 512;

// Every parameter set to what the engine benchmark hands the engine directly, so the two figures
// compare.
void setAll(VRXT590AudioProcessor& p, const vrxt590::QuadParams& q)
{
    for (int c = 0; c < 4; ++c)
    {
        const auto& unit = q.unit[c / 2];
        p.setParam(ids::in[c], unit.in[c % 2]);
        p.setParam(ids::regen[c], unit.regen[c % 2]);
        p.setParam(ids::delay[c], (float) unit.delay[c % 2]);
        p.setParam(ids::pitch[c], (float) unit.pitch[c % 2]);
        p.setParam(ids::lock[c], unit.lock[c % 2] ? 1.0f : 0.0f);
    }
    for (int u = 0; u < 2; ++u)
    {
        const auto& unit = q.unit[u];
        p.setParam(ids::speed[u], unit.speed);
        p.setParam(ids::depth[u], unit.depth);
        p.setParam(ids::output[u], unit.output);
        p.setParam(ids::vco[u], unit.vco ? 1.0f : 0.0f);
        p.setParam(ids::phase[u], unit.phase ? 1.0f : 0.0f);
        p.setParam(ids::inMix[u], unit.inMix ? 1.0f : 0.0f);
        p.setParam(ids::outMix[u], unit.outMix ? 1.0f : 0.0f);
    }
    p.setParam(ids::routing, (float) q.routing);
    p.setParam(ids::link, q.link ? 1.0f : 0.0f);
    p.setParam(ids::power, q.power ? 1.0f : 0.0f);
    p.setParam(ids::dual, q.dual ? 1.0f : 0.0f);
}

bool sameSettings(const vrxt590::QuadParams& a, const vrxt590::QuadParams& b)
{
    for (int u = 0; u < 2; ++u)
    {
        const auto &x = a.unit[u], &y = b.unit[u];
        for (int k = 0; k < 2; ++k)
            if (x.in[k] != y.in[k] || x.regen[k] != y.regen[k] || x.delay[k] != y.delay[k] ||
                x.pitch[k] != y.pitch[k] || x.lock[k] != y.lock[k])
                return false;
        if (x.speed != y.speed || x.depth != y.depth || x.output != y.output || x.vco != y.vco ||
            x.phase != y.phase || x.inMix != y.inMix || x.outMix != y.outMix)
            return false;
    }
    return a.routing == b.routing && a.link == b.link && a.power == b.power && a.dual == b.dual;
}

void runProcessBlock(benchmark::State& state, const vrxt590::QuadParams& patch)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const double rate = (double) state.range(0);
    VRXT590AudioProcessor processor;
    setAll(processor, patch);
    if (!sameSettings(processor.readSnapshot(), patch))
    {
        state.SkipWithError("the parameters do not give the engine the patch");
        return;
    }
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
    runProcessBlock(state, reference::fourDelays());
}
void BM_ProcessBlockHeavy(benchmark::State& state)
{
    runProcessBlock(state, reference::heavyPatch());
}
} // namespace

BENCHMARK(BM_ProcessBlockInit)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessBlockHeavy)->Arg(44100)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);
