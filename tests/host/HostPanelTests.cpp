// The front panel in a real window, driven through the host: parameters set as automation
// would set them, checked on screenshots of the virtual display.
#include "HostFixture.h"
#include "common/ScreenGrab.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
juce::File shotFile(const juce::String& name)
{
    return juce::File(VRX_BINARY_DIR).getChildFile(name + ".png");
}

// Sets a parameter by its display text, then processes a block: the host hands changes over
// with the next block, as during playback.
void setByText(juce::AudioPluginInstance& p, const juce::String& name, const juce::String& text)
{
    auto* param = HostTest::parameterNamed(p, name);
    if (param == nullptr)
        throw std::runtime_error(("no parameter " + name).toStdString());
    param->setValueNotifyingHost(param->getValueForText(text));
    juce::AudioBuffer<float> silence(2, HostTest::kBlockSize);
    silence.clear();
    juce::MidiBuffer midi;
    p.processBlock(silence, midi);
}

// Layout units of the panel to screen pixels of the editor.
struct PanelOnScreen
{
    juce::Rectangle<int> bounds;
    float scale() const { return (float) bounds.getWidth() / 2092.0f; }
    juce::Point<int> at(float x, float y) const
    {
        return {bounds.getX() + (int) (x * scale()), bounds.getY() + (int) (y * scale())};
    }
    juce::Rectangle<int> area(float x, float y, float w, float h) const
    {
        return juce::Rectangle<float>(x * scale(), y * scale(), w * scale(), h * scale())
            .getSmallestIntegerContainer()
            .translated(bounds.getX(), bounds.getY());
    }
};

// Pixels in the bright red of lit segments.
int litSegmentPixels(const juce::Image& shot, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = shot.getPixelAt(x, y);
            count += c.getRed() > 200 && c.getGreen() < 90 ? 1 : 0;
        }
    return count;
}

float brightness(const juce::Image& shot, juce::Point<int> p)
{
    float sum = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += shot.getPixelAt(p.x + dx, p.y + dy).getBrightness();
    return sum / 9.0f;
}

double meanBrightness(const juce::Image& shot, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2, ++n)
            sum += shot.getPixelAt(x, y).getBrightness();
    return n > 0 ? sum / n : 0.0;
}
} // namespace

// Long enough for an idle window to stop painting and let its back buffer go (after 3 s).
constexpr int kIdleBeforeChangeMs = 3500;

TEST_F(EditorInHost, PanelShowsWhatTheHostSets)
{
    auto p = load();
    p->setCurrentProgram(0);
    p->prepareToPlay(kSampleRate, kBlockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor(p->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    vrxtest::EditorWindow window(editor.get());
    pumpMessages(800);
    const PanelOnScreen panel{editor->getScreenBounds()};

    setByText(*p, "Ch.A Delay", "250");
    setByText(*p, "Routing", "ping");
    setByText(*p, "Ch.A Input", "0");

    auto pointerTip = [&](float degrees)
    {
        const float a = juce::degreesToRadians(degrees);
        return panel.at(563.5f + 26.0f * std::sin(a), 163.5f - 26.0f * std::cos(a));
    };
    // " 250": lit segments in the three right digits of the upper display, none in the first.
    auto shows250 = [&](const juce::Image& shot)
    { return litSegmentPixels(shot, panel.area(1296, 140, 180, 70)) > 200; };
    // Ping lit, par dark.
    auto showsPing = [&](const juce::Image& shot)
    { return brightness(shot, panel.at(353, 574)) > brightness(shot, panel.at(353, 490)) + 0.25f; };
    // Input A at 0: the pointer (dark) at seven o'clock, the cap (bright) at five o'clock; at 10 the
    // other way round. The knob glides for about 200 ms.
    auto showsInputAt = [&](const juce::Image& shot, bool atTen)
    {
        const float low = brightness(shot, pointerTip(-150.0f)), high = brightness(shot, pointerTip(150.0f));
        return atTen ? high < low - 0.2f : low < high - 0.2f;
    };
    auto pump = [](int ms) { pumpMessages(ms); };

    const auto first =
        vrxtest::grabScreenShowing(shotFile("panel-delay250-ping-in0"), pump,
                                   [&](const juce::Image& shot) {
                                       return shows250(shot) && showsPing(shot) && showsInputAt(shot, false);
                                   });
    ASSERT_TRUE(first.isValid());
    EXPECT_TRUE(shows250(first));
    EXPECT_LT(litSegmentPixels(first, panel.area(1240, 140, 55, 70)), 10);
    EXPECT_TRUE(showsPing(first));
    EXPECT_TRUE(showsInputAt(first, false));

    setByText(*p, "Ch.A Input", "10");
    const auto second = vrxtest::grabScreenShowing(
        shotFile("panel-in10"), pump, [&](const juce::Image& shot) { return showsInputAt(shot, true); });
    ASSERT_TRUE(second.isValid());
    EXPECT_TRUE(showsInputAt(second, true));

    // Left alone, the window stops painting and lets its back buffer go (3 s after the last
    // paint); the next change must still reach the screen. This wait is not synchronisation: it is
    // the idle time the case is about, so it stays a fixed time, longer than the 3 s.
    pumpMessages(kIdleBeforeChangeMs);
    setByText(*p, "Power", "Off");
    auto showsDark = [&](const juce::Image& shot)
    { return litSegmentPixels(shot, panel.area(1192, 126, 288, 96)) == 0; };
    const auto off = vrxtest::grabScreenShowing(shotFile("panel-power-off"), pump, showsDark);
    ASSERT_TRUE(off.isValid());
    EXPECT_EQ(litSegmentPixels(off, panel.area(1192, 126, 288, 96)), 0);
    EXPECT_LT(brightness(off, panel.at(353, 574)), brightness(second, panel.at(353, 574)) - 0.25f);
    EXPECT_LT(brightness(off, panel.at(1908.8f, 228.4f)),
              brightness(second, panel.at(1908.8f, 228.4f)) - 0.25f);
    EXPECT_LT(meanBrightness(off, panel.bounds), meanBrightness(second, panel.bounds));

    window.clearContentComponent();
    editor.reset();
    pumpMessages(100);
}

// A host may open and close the editor while playback and automation go on.
TEST_F(EditorInHost, EditorOpensAndClosesWhileAudioRuns)
{
    auto p = load();
    p->prepareToPlay(kSampleRate, kBlockSize);
    auto params = pluginParameters(*p);
    ASSERT_FALSE(params.isEmpty());

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, kBlockSize);
            juce::MidiBuffer midi;
            juce::Random random(3);
            while (!stop.load())
            {
                for (int i = 0; i < 4; ++i)
                    params[random.nextInt(params.size())]->setValue(random.nextFloat());
                for (int ch = 0; ch < 2; ++ch)
                    for (int s = 0; s < kBlockSize; ++s)
                        buffer.setSample(ch, s, 0.5f * random.nextFloat() - 0.25f);
                p->processBlock(buffer, midi);
                ++blocks;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(p->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        {
            vrxtest::EditorWindow window(editor.get());
            pumpMessages(40);
            window.clearContentComponent();
        }
        editor.reset();
        pumpMessages(5);
    }
    stop = true;
    audio.join();
    EXPECT_GT(blocks.load(), 50);
}
