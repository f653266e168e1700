// A host's two threads at once, through the VST3 interface: one processes blocks and automates
// parameters the way a sequencer does, while the message thread restores states, chooses
// programs, sets parameters and opens and closes the editor. Under ThreadSanitizer
// (scripts/run-tests.sh) this is the race check of the plug-in and its patched wrapper; in the
// other builds it checks that the output stays finite and the plug-in keeps answering.
//
// The race detector reports only accesses that nothing orders, and the host's parameter caches
// (read-modify-written by both threads) and the framework's listener locks order the two threads
// many times a block. A race then shows only when a change and a block meet between two such
// points, so every change starts while a block is in flight, and there are many of them: a plain
// variable written by the state load and read by the block was reported in 4 runs of 4 this way,
// and in 2 of 3 with one change a round.
#include "ComponentState.h"
#include "common/ScreenGrab.h"

#include <atomic>
#include <random>
#include <thread>

namespace cs = componentState;

TEST_F(EditorInHost, AudioRunsWhileTheHostChangesEverything)
{
    constexpr int kRounds = 40, kChangesPerRound = 12;
    auto p = load();
    p->prepareToPlay(kSampleRate, kBlockSize);
    auto params = pluginParameters(*p);
    ASSERT_FALSE(params.isEmpty());

    std::vector<cs::Bytes> states;
    for (const int program : {0, 37, 94, 155, 200})
    {
        p->setCurrentProgram(program);
        states.push_back(cs::get(*p));
    }

    std::atomic<bool> stop{false}, finite{true};
    std::atomic<int> blocks{0};
    // Relaxed on purpose: the race detector must see no synchronisation of the test's own here.
    std::atomic<bool> inBlock{false};
    auto whileABlockRuns = [&]
    {
        for (int spins = 0; !inBlock.load(std::memory_order_relaxed) && spins < 1000000; ++spins)
            std::this_thread::yield();
    };
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kBlockSize);
            juce::MidiBuffer midi;
            std::minstd_rand rng(3);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            while (!stop.load())
            {
                // Automation read from the host's tracks arrives with the block it belongs to.
                for (int i = 0; i < 2; ++i)
                    params[(int) (rng() % (unsigned) params.size())]->setValue(unit(rng));
                for (int ch = 0; ch < 2; ++ch)
                    for (int s = 0; s < kBlockSize; ++s)
                        buffer.setSample(ch, s, 0.5f * unit(rng) - 0.25f);
                inBlock.store(true, std::memory_order_relaxed);
                p->processBlock(buffer, midi);
                inBlock.store(false, std::memory_order_relaxed);
                for (int ch = 0; ch < 2; ++ch)
                    for (int s = 0; s < kBlockSize; ++s)
                        if (!std::isfinite(buffer.getSample(ch, s)))
                            finite = false;
                ++blocks;
            }
        });

    std::mt19937 rng(9);
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<vrxtest::EditorWindow> window;
    for (int round = 0; round < kRounds; ++round)
    {
        for (int change = 0; change < kChangesPerRound; ++change)
        {
            whileABlockRuns();
            cs::set(*p, states[rng() % states.size()]);
            whileABlockRuns();
            p->setCurrentProgram((int) (rng() % 201));
            for (int i = 0; i < 3; ++i)
            {
                whileABlockRuns();
                params[(int) (rng() % (unsigned) params.size())]->setValueNotifyingHost(
                    (float) (rng() % 1000) / 999.0f);
            }
        }
        if (round % 8 == 0)
        {
            editor.reset(p->createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
            window = std::make_unique<vrxtest::EditorWindow>(editor.get());
        }
        else if (round % 8 == 4)
        {
            window->clearContentComponent();
            window.reset();
            editor.reset();
        }
        // Long enough for the panel's refresh and the wrapper's updates to run a few times.
        pumpMessages(30);
    }
    if (window != nullptr)
        window->clearContentComponent();
    window.reset();
    editor.reset();
    stop = true;
    audio.join();

    EXPECT_TRUE(finite.load());
    EXPECT_GT(blocks.load(), kRounds);
    // The plug-in still answers: what it saves now, a new instance loads and saves the same.
    const auto state = cs::get(*p);
    auto fresh = load();
    EXPECT_EQ(cs::set(*fresh, state), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*fresh), state);
}
