#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"

#include <atomic>
#include <random>
#include <thread>

// The plug-in's framework build has no modal loops, so no runDispatchLoopUntil; this is the
// framework's own one-message step on Linux, which that loop is made of.
namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace
{
// Runs the message loop for a while: timers, repaints, async updates.
void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}
} // namespace

// The audio thread processes while the message thread does everything a user and a host do at
// once. Run under ThreadSanitizer (scripts/run-tests.sh) this is the race check of the
// processor; in the other builds it checks that nothing breaks and the output stays finite.
TEST_F(EditorTest, AudioThreadRunsWhileTheMessageThreadChangesEverything)
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 256;
    constexpr int kRounds = 60;
    processor->prepareToPlay(kRate, kBlock);

    std::atomic<bool> stop{false};
    std::atomic<bool> finite{true};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kBlock);
            juce::MidiBuffer midi;
            std::minstd_rand rng(1);
            while (!stop.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlock; ++i)
                        buffer.setSample(ch, i, (float) rng() / (float) rng.max() - 0.5f);
                processor->processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlock; ++i)
                        if (!std::isfinite(buffer.getSample(ch, i)))
                            finite = false;
                ++blocks;
            }
        });

    std::mt19937 rng(7);
    const char keys[] = "123A456B789C*0#D";
    const auto& params = processor->getParameters();
    for (int round = 0; round < kRounds; ++round)
    {
        processor->setCurrentProgram((int) (rng() % 201));
        for (int i = 0; i < 8; ++i)
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*>(
                    params[(int) (rng() % (unsigned) params.size())]))
                processor->setParam(p->getParameterID(), p->convertFrom0to1((float) (rng() % 1000) / 999.0f));

        juce::MemoryBlock state;
        processor->getStateInformation(state);
        processor->setStateInformation(state.getData(), (int) state.getSize());

        for (int i = 0; i < 6; ++i)
            ProcessorInternals::keypad(*processor, rng() % 2).press(keys[rng() % 16]);

        if (round % 10 == 0)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
            ASSERT_NE(editor, nullptr);
            editor->addToDesktop(0);
            editor->setVisible(true);
            // Long enough for the panel's refresh timer to read the engine a few times.
            pumpMessages(60);
        }
        else
        {
            pumpMessages(2);
        }
    }

    stop = true;
    audio.join();
    EXPECT_TRUE(finite.load());
    EXPECT_GT(blocks.load(), kRounds);
}
