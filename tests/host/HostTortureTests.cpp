#include "HostFixture.h"

#include <random>

// A host at its roughest, in one instance: every parameter automated every 32 samples, blocks of
// every size from 1 to 8192, preparation at 44.1, 192 and then 22.05 kHz, loud input and then
// silence. The output must stay finite and bounded throughout.
namespace
{
constexpr int kMaxBlock = 8192;
constexpr int kAutomationStep = 32;
// Levels, feedback and outputs can all sit at 10 at once, but the converters clip what enters the
// memories, so the output stays within a few times full scale (this run peaks near 4.3).
constexpr float kBound = 16.0f;

const int kBlockSizes[] = {1,   2,   3,   7,    31,   32,   33,   64,   100, 127,
                           257, 511, 512, 1000, 2047, 4095, 4096, 8191, 8192};

struct TortureRun
{
    juce::AudioPluginInstance& p;
    std::mt19937 rng{11};
    juce::Array<juce::AudioProcessorParameter*> params = HostTest::pluginParameters(p);
    juce::AudioBuffer<float> buffer{2, kMaxBlock};
    juce::MidiBuffer midi;
    int sinceAutomation = kAutomationStep;
    float peak = 0.0f;

    // The framework's host hands one value per parameter to each block, so a block longer than
    // the automation step gets a new value for every parameter at its start.
    void automate()
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (auto* param : params)
            param->setValueNotifyingHost(unit(rng));
        sinceAutomation = 0;
    }

    void block(int n, float inputLevel)
    {
        if (sinceAutomation >= kAutomationStep)
            automate();
        sinceAutomation += n;
        std::uniform_real_distribution<float> noise(-inputLevel, inputLevel);
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                view.setSample(ch, i, noise(rng));
        p.processBlock(view, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float v = view.getSample(ch, i);
                ASSERT_TRUE(std::isfinite(v)) << "block of " << n << ", sample " << i;
                peak = std::max(peak, std::abs(v));
            }
    }

    void atRate(double rate)
    {
        p.prepareToPlay(rate, kMaxBlock);
        // Every block size, then loud input at full scale and beyond, then silence.
        for (const int n : kBlockSizes)
            for (int k = 0; k < (n < 64 ? 64 : 3); ++k)
                block(n, 0.5f);
        for (int i = 0; i < 24; ++i)
            block(kBlockSizes[(size_t) i % std::size(kBlockSizes)], 4.0f);
        for (int i = 0; i < 48; ++i)
            block(kBlockSizes[(size_t) (i * 7) % std::size(kBlockSizes)], 0.0f);
    }
};
} // namespace

TEST_F(HostTest, TortureRunStaysFiniteAndBounded)
{
    auto p = load(44100.0, kMaxBlock);
    TortureRun run{*p};
    for (const double rate : {44100.0, 192000.0, 22050.0})
    {
        SCOPED_TRACE(rate);
        run.atRate(rate);
        if (HasFatalFailure())
            return;
    }
    EXPECT_LT(run.peak, kBound);
    EXPECT_GT(run.peak, 0.01f); // it did make sound
}
