#include "HostFixture.h"
#include "common/ScreenGrab.h"

namespace
{
using vrxtest::EditorWindow;
using vrxtest::grabScreen;

double meanBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 4)
        for (int x = area.getX(); x < area.getRight(); x += 4)
        {
            sum += image.getPixelAt(x, y).getBrightness();
            ++count;
        }
    return count > 0 ? sum / count : 0.0;
}
} // namespace

TEST_F(HostTest, EditorOpensAtItsSizeShowsThePanelAndRemembersItsWidth)
{
    auto p = load();
    std::unique_ptr<juce::AudioProcessorEditor> editor(p->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getWidth(), 1046);
    EXPECT_EQ(editor->getHeight(), 430);

    {
        EditorWindow window(editor.get());
        pumpMessages(1500);

        const auto shot = juce::File(VRX_BINARY_DIR).getChildFile("editor-default.png");
        const auto image = grabScreen(shot);
        ASSERT_TRUE(image.isValid());
        const auto area = editor->getScreenBounds().reduced(40);
        // The panel photograph fills the editor: not black, not the window's grey.
        EXPECT_GT(meanBrightness(image, area), 0.04);

        editor->setSize(1500, (int) std::lround(1500 * 860.0 / 2092.0));
        pumpMessages(300);
        window.clearContentComponent();
    }

    // The plug-in remembers the width for the next editor and in its saved state.
    const auto state = pluginStateXml(*p);
    const auto* stores = state->getChildByName("STORES");
    ASSERT_NE(stores, nullptr);
    EXPECT_EQ(stores->getIntAttribute("uiWidth"), 1500);

    editor.reset();
    pumpMessages(100);
    std::unique_ptr<juce::AudioProcessorEditor> again(p->createEditorIfNeeded());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getWidth(), 1500);
    EXPECT_EQ(again->getHeight(), 617);
    again.reset();
    pumpMessages(100);
}
