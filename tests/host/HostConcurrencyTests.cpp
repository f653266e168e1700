// A host's two threads at once, through the VST3 interface: one processes blocks and automates
// parameters the way a sequencer does, while the message thread restores states, chooses
// programs, sets parameters and opens and closes the editor. Under ThreadSanitizer
// (scripts/run-tests.sh) this is the race check of the plug-in and its patched wrapper; in the
// other builds it checks that the output stays finite and the plug-in keeps answering.
#include "ComponentState.h"
#include "common/ScreenGrab.h"

#include <atomic>
#include <random>
#include <thread>

namespace cs = componentState;

TEST_F(EditorInHost, AudioRunsWhileTheHostChangesEverything)
{
    constexpr int kRounds = 40;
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
                p->processBlock(buffer, midi);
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
        cs::set(*p, states[rng() % states.size()]);
        p->setCurrentProgram((int) (rng() % 201));
        for (int i = 0; i < 6; ++i)
            params[(int) (rng() % (unsigned) params.size())]->setValueNotifyingHost((float) (rng() % 1000) /
                                                                                    999.0f);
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
    // The plug-in still answers: a saved state restores to itself.
    const auto state = cs::get(*p);
    EXPECT_EQ(cs::set(*p, state), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*p), state);
}
