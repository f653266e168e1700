// The painted panel for a handful of telling states, compared with committed reference images.
// Set VRX_REGENERATE_GOLDEN=1 to rewrite the references after an intended change of the look.
#include "PanelFixture.h"
#include "editor/ImageScaling.h"

#include <functional>

namespace
{
// References are the default-size panel halved: small to commit, detailed enough to show a digit.
constexpr int kRenderWidth = 1046;
constexpr int kGoldenWidth = 523;
constexpr int kGoldenHeight = 215;
// A pixel counts as different beyond this many levels in any channel; a few may (renderer rounding).
constexpr int kPixelTolerance = 12;
constexpr double kMaxDifferentShare = 0.0005;

juce::File goldenFile(const juce::String& name)
{
    return juce::File(VRX_SOURCE_DIR).getChildFile("tests/golden").getChildFile(name + ".png");
}

bool regenerating()
{
    return juce::SystemStats::getEnvironmentVariable("VRX_REGENERATE_GOLDEN", {}).isNotEmpty();
}

int differentPixels(const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int d = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                    std::abs(p.getBlue() - q.getBlue())});
            count += d > kPixelTolerance ? 1 : 0;
        }
    return count;
}
} // namespace

TEST_F(PanelTest, PaintedStatesMatchTheirReferences)
{
    struct Case
    {
        const char* name;
        std::function<void(VRXT590AudioProcessor&)> setup;
        std::function<void(VRXT590Panel&)> press = [](VRXT590Panel&) {};
    };
    const Case cases[] = {
        {"init", [](auto&) {}},
        {"ping-feedback",
         [](auto& p)
         {
             p.setParam(ids::routing, 3.0f);
             p.setParam(ids::regen[0], 8.0f);
             p.setParam(ids::regen[2], 7.0f);
         }},
        {"power-off", [](auto& p) { p.setParam(ids::power, 0.0f); }},
        {"dual", [](auto& p) { p.setParam(ids::dual, 1.0f); }},
        {"keypad-error", [](auto& p) { p.keypads[0]->error = true; }},
        {"message-loc-a",
         [](auto& p)
         {
             p.keypads[0]->message = "Loc.A";
             p.keypads[0]->messageMs = 1000.0;
         }},
        {"entry-12-5", [](auto& p) { p.keypads[1]->entry = "12*5"; }},
        {"delay-1500", [](auto& p) { p.setParam(ids::delay[0], 1500.0f); }},
        {"pressed-key", [](auto&) {}, [](VRXT590Panel& panel) { panel.pressedKey = 5; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        processor = std::make_unique<VRXT590AudioProcessor>();
        processor->setCurrentProgram(0); // every state starts from INIT
        c.setup(*processor);
        auto& p = makePanel(kRenderWidth);
        c.press(p);
        p.view = p.gather();
        const auto image = resampleImage(render(), kGoldenWidth, kGoldenHeight);
        const auto file = goldenFile(c.name);

        if (regenerating())
        {
            file.deleteFile();
            juce::FileOutputStream out(file);
            ASSERT_TRUE(out.openedOk());
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
            continue;
        }
        const auto golden = juce::ImageFileFormat::loadFrom(file);
        ASSERT_TRUE(golden.isValid()) << "missing " << file.getFullPathName();
        ASSERT_EQ(golden.getBounds(), image.getBounds());
        EXPECT_LE(differentPixels(image, golden), kMaxDifferentShare * kGoldenWidth * kGoldenHeight);
    }
}

// The references differ from each other where each state should: a guard against a reference set
// that was regenerated from a panel that paints nothing.
TEST(PanelGolden, ReferencesDifferFromInit)
{
    const auto init = juce::ImageFileFormat::loadFrom(goldenFile("init"));
    ASSERT_TRUE(init.isValid());
    for (const char* name : {"ping-feedback", "power-off", "dual", "keypad-error", "message-loc-a",
                             "entry-12-5", "delay-1500", "pressed-key"})
    {
        const auto other = juce::ImageFileFormat::loadFrom(goldenFile(name));
        ASSERT_TRUE(other.isValid()) << name;
        EXPECT_GT(differentPixels(init, other), 20) << name;
    }
}
