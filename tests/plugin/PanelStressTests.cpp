/*
 * Fires 4000 random mouse gestures at the panel while a second thread keeps running noise through
 * the same processor. somewhereUseful() picks a layout point, the test turns it into a click,
 * drag, wheel move or double click, and after each gesture all parameter values must lie within 0
 * to 1. The audio thread reports blocks and non-finite samples through atomics, and the totals are
 * checked after it has been stopped and joined. prepareToPlay() has to come before that thread
 * starts.
 */
#include "PanelInputFixture.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace layout = vrxt590::layout;

namespace
{
constexpr int kGestures = 4000;
constexpr int kBlockSize = 256;

// A point on or near some control, so most gestures reach a handler's interesting paths.
juce::Point<float> somewhereUseful(juce::Random& rng)
{
    // Spreads evenly from -r to r, so some points miss their control and land just beside it.
    const auto jitter = [&](float r) { return (rng.nextFloat() * 2.0f - 1.0f) * r; };
    // Knobs take two of the seven equal chances. The default case picks any point of the panel,
    // including empty areas.
    switch (rng.nextInt(7))
    {
    case 0:
    case 1:
    {
        const auto& k = layout::knobs[(size_t) rng.nextInt(layout::numKnobs)];
        return {k.x + jitter(60.0f), k.y + jitter(60.0f)};
    }
    case 2:
    {
        const auto& s = layout::switches[(size_t) rng.nextInt(layout::numSwitches)];
        return {s.x + jitter(34.0f), s.y + jitter(34.0f)};
    }
    case 3:
    {
        const auto& k = layout::keys[(size_t) rng.nextInt(layout::numKeys)];
        return {k.x + k.w / 2 + jitter(30.0f), k.y + k.h / 2 + jitter(30.0f)};
    }
    case 4:
    {
        const auto& b = layout::nudge[(size_t) rng.nextInt(4)];
        return {b.x + b.w / 2 + jitter(45.0f), b.y + b.h / 2 + jitter(45.0f)};
    }
    case 5:
    {
        const auto& b = rng.nextBool() ? layout::programDownHit : layout::programUpHit;
        return {b.x + b.w / 2 + jitter(25.0f), b.y + b.h / 2 + jitter(25.0f)};
    }
    default:
        return {rng.nextFloat() * layout::width, rng.nextFloat() * layout::height};
    }
}
} // namespace

TEST_F(PanelInputTest, RandomGesturesWhileAudioRunsKeepParametersInRangeAndOutputFinite)
{
    processor->prepareToPlay(48000.0, kBlockSize);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0}, badSamples{0};

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kBlockSize);
            juce::MidiBuffer midi;
            juce::Random noise(7);
            while (!stop.load())
            {
                // processBlock() writes its output into the same buffer, so fresh noise between
                // -0.5 and 0.5 is filled in for each block.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlockSize; ++i)
                        buffer.setSample(ch, i, noise.nextFloat() - 0.5f);
                processor->processBlock(buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < kBlockSize; ++i)
                        if (!std::isfinite(buffer.getSample(ch, i)))
                            badSamples.fetch_add(1);
                blocks.fetch_add(1);
            }
        });

    // A fixed seed repeats the same gestures in every run, though how they interleave with the
    // audio blocks still varies.
    juce::Random rng(2024);
    int outOfRange = 0;
    for (int n = 0; n < kGestures; ++n)
    {
        // True at n = 0, so a panel exists before the first gesture, and seven more follow.
        // nextInt() excludes its upper bound, hence the + 1: widths run from 627 to 2092
        // inclusive.
        if (n % 500 == 0)
            makePanel(627 + rng.nextInt(2092 - 627 + 1));

        const auto mods = rng.nextInt(4) == 0 ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier)
                                              : juce::ModifierKeys();
        const auto at = somewhereUseful(rng);
        switch (rng.nextInt(4))
        {
        case 0:
            click(at.x, at.y, mods);
            break;
        case 1:
        {
            down(at.x, at.y, mods);
            auto pixel = pixelAt(at.x, at.y);
            // Counting down to and including 0 gives one to six moves. The offsets are in panel
            // pixels, not layout units, and mostly vertical, up to 200 each, so a drag can leave
            // the panel.
            for (int step = rng.nextInt(6); step >= 0; --step)
            {
                pixel += {rng.nextFloat() * 40.0f - 20.0f, rng.nextFloat() * 400.0f - 200.0f};
                panel->mouseDrag(event(pixel, mods));
            }
            panel->mouseUp(event(pixel, mods));
            break;
        }
        case 2:
            wheel(at.x, at.y, rng.nextFloat() * 2.0f - 1.0f, mods);
            break;
        default:
            doubleClick(at.x, at.y);
            break;
        }
        // A click on the name window opens the menu; close it again.
        juce::PopupMenu::dismissAllActiveMenus();

        for (auto* p : processor->getParameters())
        {
            const float v = p->getValue();
            // Written as a negated range check so that NaN, which fails every comparison, is
            // counted too.
            if (!(v >= 0.0f && v <= 1.0f))
                ++outOfRange;
        }
    }

    stop.store(true);
    audio.join();
    pumpMessages(50);

    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(badSamples.load(), 0);
    // Without at least one processed block, the zero count of bad samples would prove nothing.
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(panel->getHeldKnob(), -1);
}
