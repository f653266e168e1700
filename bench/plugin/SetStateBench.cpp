// setStateInformation on the hostile saved states of the tests and on the largest ones still
// read, and on plain documents of growing size: the time per byte stays flat as they grow.
#include "processor/PluginProcessor.h"
#include "tests/common/HostileStates.h"

#include <benchmark/benchmark.h>

namespace hs = hostileStates;

namespace
{
void runSetState(benchmark::State& state, const std::string& xml)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VRXT590AudioProcessor p;
    juce::MemoryBlock before;
    p.getStateInformation(before);
    const auto block = hs::wrap(xml);
    for (auto _ : state)
    {
        p.setStateInformation(block.data(), (int) block.size());
        state.PauseTiming();
        p.setStateInformation(before.getData(), (int) before.getSize());
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t) state.iterations() * (int64_t) block.size());
    state.counters["KB"] = (double) block.size() / 1024.0;
}

const bool registered = []
{
    for (const auto& c : hs::kCases)
    {
        const auto xml = c.make();
        benchmark::RegisterBenchmark((std::string("SetState/") + c.name).c_str(),
                                     [xml](benchmark::State& s) { runSetState(s, xml); })
            ->Unit(benchmark::kMillisecond);
    }
    for (const size_t kb : std::initializer_list<size_t>{16, 64, 256, 1024})
    {
        const auto xml = hs::oursPaddedTo("", kb * 1024);
        benchmark::RegisterBenchmark(("SetState/plain document/" + std::to_string(kb) + "KB").c_str(),
                                     [xml](benchmark::State& s) { runSetState(s, xml); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
} // namespace
