// Four instances of the heavy patch on two threads, as a host's audio thread and one worker split
// a period's graph between them: "xRealTime" is seconds of audio of all four per second of wall
// time, and "p99BlockUs" the 99th percentile of one instance's block time (512 samples).
#include "PatchedProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using benchpatch::kBlock;
using Clock = std::chrono::steady_clock;
constexpr int kInstances = 4;
constexpr int kThreads = 2;

struct Instance
{
    VRXT590AudioProcessor processor;
    juce::AudioBuffer<float> buffer{2, kBlock};
};

// One thread's share of a period: its instances' blocks, each timed.
void runShare(std::vector<std::unique_ptr<Instance>>& instances, int thread,
              const juce::AudioBuffer<float>& input, std::vector<double>& blockSeconds)
{
    juce::MidiBuffer midi;
    for (int i = thread; i < kInstances; i += kThreads)
    {
        auto& instance = *instances[(size_t) i];
        instance.buffer.makeCopyOf(input, true);
        const auto start = Clock::now();
        instance.processor.processBlock(instance.buffer, midi);
        blockSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_FourInstancesTwoThreads(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const double rate = (double) state.range(0);
    juce::AudioBuffer<float> input(2, kBlock);
    benchpatch::fillNoise(input);
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(std::make_unique<Instance>());
        if (!benchpatch::preparePatched(instances.back()->processor, reference::heavyPatch(), rate, input,
                                        instances.back()->buffer))
        {
            state.SkipWithError("the parameters do not give the engine the patch");
            return;
        }
    }

    // The worker waits for each period's start and reports its end, spinning as hosts' workers do.
    std::atomic<int> period{0};
    std::atomic<int> finished{0};
    std::atomic<bool> quit{false};
    std::vector<double> workerBlocks, hostBlocks;
    workerBlocks.reserve(1 << 20);
    hostBlocks.reserve(1 << 20);
    std::thread worker(
        [&]
        {
            for (int seen = 0;;)
            {
                while (period.load(std::memory_order_acquire) == seen)
                {
                    if (quit.load(std::memory_order_acquire))
                        return;
                    std::this_thread::yield();
                }
                ++seen;
                runShare(instances, 1, input, workerBlocks);
                finished.fetch_add(1, std::memory_order_release);
            }
        });

    int periods = 0;
    for (auto _ : state)
    {
        period.fetch_add(1, std::memory_order_release);
        runShare(instances, 0, input, hostBlocks);
        ++periods;
        while (finished.load(std::memory_order_acquire) != periods)
            std::this_thread::yield();
    }
    quit.store(true, std::memory_order_release);
    worker.join();

    std::vector<double> all = hostBlocks;
    all.insert(all.end(), workerBlocks.begin(), workerBlocks.end());
    std::sort(all.begin(), all.end());
    const double audioSeconds = (double) state.iterations() * kInstances * kBlock / rate;
    state.counters["xRealTime"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["p99BlockUs"] = all.empty() ? 0.0 : 1e6 * all[all.size() * 99 / 100];
    state.counters["periodBudgetUs"] = 1e6 * kBlock / rate;
}
} // namespace

BENCHMARK(BM_FourInstancesTwoThreads)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond)->UseRealTime();
