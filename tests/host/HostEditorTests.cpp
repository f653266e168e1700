#include "HostFixture.h"
#include "common/ScreenGrab.h"

#include <cmath>
#include <vector>

namespace
{
using vrxtest::EditorWindow;
using vrxtest::grabScreen;

// The painted panel adds knobs, levers and lamps to the photograph, but keeps its layout of
// light and dark: measured at 0.92, where a window with no panel in it gives 0.
constexpr double kLikeThePhotograph = 0.7;

// Mean brightness of each cell of a grid laid over `area`.
std::vector<double> cellBrightness(const juce::Image& image, juce::Rectangle<int> area)
{
    constexpr int kColumns = 48, kRows = 20;
    std::vector<double> cells;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const auto cell = juce::Rectangle<int>(area.getX() + area.getWidth() * column / kColumns,
                                                   area.getY() + area.getHeight() * row / kRows,
                                                   area.getWidth() / kColumns, area.getHeight() / kRows);
            double sum = 0.0;
            int count = 0;
            for (int y = cell.getY(); y < cell.getBottom(); y += 2)
                for (int x = cell.getX(); x < cell.getRight(); x += 2, ++count)
                    sum += image.getPixelAt(x, y).getBrightness();
            cells.push_back(count > 0 ? sum / count : 0.0);
        }
    return cells;
}

// Pearson correlation; 0 when either side is flat (an empty window has no pattern to match).
double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const auto n = (double) a.size();
    double meanA = 0.0, meanB = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 1e-9 && bb > 1e-9 ? ab / std::sqrt(aa * bb) : 0.0;
}
} // namespace

TEST_F(EditorInHost, EditorOpensAtItsSizeShowsThePanelAndRemembersItsWidth)
{
    auto p = load();
    std::unique_ptr<juce::AudioProcessorEditor> editor(p->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getWidth(), 1046);
    EXPECT_EQ(editor->getHeight(), 430);

    // The plug-in's remembered editor width, as its saved state holds it.
    const auto savedWidth = [&]
    {
        const auto state = pluginStateXml(*p);
        const auto* stores = state->getChildByName("STORES");
        return stores != nullptr ? stores->getIntAttribute("uiWidth") : -1;
    };
    {
        EditorWindow window(editor.get());

        // The panel fills the editor: its light and dark parts where the panel photograph has
        // them. A window with no panel in it (plain grey, or black) has no such pattern.
        const auto photo = juce::ImageFileFormat::loadFrom(
            juce::File(VRX_SOURCE_DIR).getChildFile("resources/panel_bg.png"));
        ASSERT_TRUE(photo.isValid());
        const auto likeThePhotograph = [&](const juce::Image& image)
        {
            return correlation(cellBrightness(image, editor->getScreenBounds()),
                               cellBrightness(photo, photo.getBounds()));
        };
        const auto image = vrxtest::grabScreenShowing(
            juce::File(VRX_BINARY_DIR).getChildFile("editor-default.png"), [](int ms) { pumpMessages(ms); },
            [&](const juce::Image& shot) { return likeThePhotograph(shot) > kLikeThePhotograph; });
        ASSERT_TRUE(image.isValid());
        EXPECT_GT(likeThePhotograph(image), kLikeThePhotograph);

        editor->setSize(1500, (int) std::lround(1500 * 860.0 / 2092.0));
        EXPECT_TRUE(waitUntil([&] { return savedWidth() == 1500; }));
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
