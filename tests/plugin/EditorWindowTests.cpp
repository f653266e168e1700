// The editor window's size rules and its look-and-feel for the program menu and the resize grip.
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "editor/PluginEditor.h"
#include "keypad/SevenSegment.h"

namespace
{
using LAF = VRXT590AudioProcessorEditor::LAF;

// Paints one active, non-separator row over the menu background and returns the picture for pixel
// checks. The image matches the 26-pixel row height the look-and-feel asks for, so row coordinates
// are image coordinates.
juce::Image paintItem(LAF& laf, const juce::String& text, bool highlighted, bool ticked, bool subMenu)
{
    juce::Image image(juce::Image::RGB, 240, 26, true);
    juce::Graphics g(image);
    laf.drawPopupMenuBackground(g, 240, 26);
    laf.drawPopupMenuItem(g, {0, 0, 240, 26}, false, true, highlighted, ticked, subMenu, text, {}, nullptr,
                          nullptr);
    return image;
}

// Counts pixels whose red, green and blue each lie within the tolerance, bounds included; alpha is
// not compared. The small default absorbs rounding in blended colours, while 0 demands an exact
// match.
int pixelsOf(const juce::Image& image, juce::Colour colour, int tolerance = 2)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            n += std::abs(c.getRed() - colour.getRed()) <= tolerance &&
                         std::abs(c.getGreen() - colour.getGreen()) <= tolerance &&
                         std::abs(c.getBlue() - colour.getBlue()) <= tolerance
                     ? 1
                     : 0;
        }
    return n;
}
} // namespace

// Width alone decides the size: zero or negative means the default 1046, anything else is clamped
// to 627..2092, and the height follows from the 4184:1720 ratio. For 1500 that gives 1500 * 1720 /
// 4184 = 616.6, so 617.
TEST_F(EditorTest, EditorSizeFollowsTheRecordedWidth)
{
    const struct
    {
        int recorded, width, height;
    } cases[] = {{0, 1046, 430}, {-5, 1046, 430}, {1500, 1500, 617}, {3000, 2092, 860}, {100, 627, 258}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.recorded);
        // Must be set before the editor is built, since its opening size comes from this value.
        ProcessorInternals::editorWidth(*processor) = c.recorded;
        VRXT590AudioProcessorEditor editor(*processor);
        EXPECT_EQ(editor.getWidth(), c.width);
        EXPECT_EQ(editor.getHeight(), c.height);
        EXPECT_EQ(editor.getPanel().getBounds(), editor.getLocalBounds());
        // Holds for the clamped cases too: 3000 opens at 2092 wide, yet 3000 stays recorded.
        EXPECT_EQ(ProcessorInternals::editorWidth(*processor), c.recorded) << "opening records nothing";
    }
}

TEST_F(EditorTest, EditorResizeIsRecordedAndConstrained)
{
    {
        // The inner scope destroys this editor before the next one opens, so the size can only
        // survive through the processor.
        VRXT590AudioProcessorEditor editor(*processor);
        editor.setSize(800, 329);
        EXPECT_EQ(ProcessorInternals::editorWidth(*processor), 800);
        auto* constrainer = editor.getConstrainer();
        ASSERT_NE(constrainer, nullptr);
        EXPECT_DOUBLE_EQ(constrainer->getFixedAspectRatio(), 4184.0 / 1720.0);
        EXPECT_EQ(constrainer->getMinimumWidth(), 627);
        EXPECT_EQ(constrainer->getMaximumWidth(), 2092);
        EXPECT_EQ(constrainer->getMinimumHeight(), 258);
        EXPECT_EQ(constrainer->getMaximumHeight(), 860);
        EXPECT_EQ(&editor.getLookAndFeel(), &editor.getPanel().getLookAndFeel());
    }
    VRXT590AudioProcessorEditor again(*processor);
    EXPECT_EQ(again.getWidth(), 800);
    // Only the width is recorded; 329 is worked out again from 800 (328.9 rounded).
    EXPECT_EQ(again.getHeight(), 329);
}

TEST_F(EditorTest, HostImposedSizesCentreThePanelAtItsRatio)
{
    // Hosts may size the window without asking the constraint: off the ratio, past the largest
    // size or below the smallest. The panel keeps its ratio, fits whole and is centred.
    const struct
    {
        int width, height;
        // Expected panel inside the window. At 1200x600 the width is the limit: 1200 / 2.4326
        // gives 493 rows, and the 107 left over put the top at 53. At 2400x975 the panel stops at
        // 2092x860, leaving margins of 154 and 57.
        juce::Rectangle<int> panel;
    } cases[] = {{1502, 617, {0, 0, 1502, 617}},    {1800, 566, {211, 0, 1378, 566}},
                 {1200, 600, {0, 53, 1200, 493}},   {700, 300, {0, 6, 700, 288}},
                 {2400, 975, {154, 57, 2092, 860}}, {400, 100, {78, 0, 244, 100}},
                 {1046, 430, {0, 0, 1046, 430}}};
    VRXT590AudioProcessorEditor editor(*processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height));
        editor.setSize(c.width, c.height);
        EXPECT_EQ(editor.getPanel().getBounds(), c.panel);
        // It is the panel's width that is recorded, not the window's: an 1800x566 window records
        // 1378.
        EXPECT_EQ(ProcessorInternals::editorWidth(*processor), c.panel.getWidth())
            << "the width shown is remembered";
    }
}

// Short and empty texts share a minimum width of 175. Dots take no cell of their own: the 23
// characters of "A.B.C...L" still fit the minimum, while 16 plain letters need 229.
TEST_F(EditorTest, MenuItemSizesCountSevenSegmentCells)
{
    LAF laf;
    const struct
    {
        const char* text;
        bool separator;
        int width, height;
    } cases[] = {{"MW", false, 175, 26},
                 {"ABCDEFGHIJKLMNOP", false, 229, 26},
                 {"", false, 175, 26},
                 {"A.B.C.D.E.F.G.H.I.J.K.L", false, 175, 26},
                 {"anything", true, 50, 8}};
    for (const auto& c : cases)
    {
        int w = 0, h = 0;
        // The standard height of 99 passed in has no effect on the result: rows come out 26 high
        // and separators 8.
        laf.getIdealPopupMenuItemSize(c.text, c.separator, 99, w, h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    ASSERT_NE(laf.typeface, nullptr);
    EXPECT_FLOAT_EQ(laf.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_EQ(laf.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xff140303));
}

TEST_F(EditorTest, MenuItemsDrawInSevenSegmentText)
{
    LAF laf;
    // Rows that are not highlighted use the lit-segment colour at 85% brightness; the highlight
    // switches to the brighter one, so finding either colour tells the two states apart.
    const auto dimmed = vrxs70::seg::kOn.withBrightness(vrxs70::seg::kOn.getBrightness() * 0.85f);
    const juce::Colour bright{0xffff3a20};

    const auto normal = paintItem(laf, "017 ARP", false, false, false);
    EXPECT_GT(pixelsOf(normal, dimmed), 10);
    EXPECT_EQ(pixelsOf(normal, bright), 0);

    const auto highlighted = paintItem(laf, "017 ARP", true, false, false);
    EXPECT_GT(pixelsOf(highlighted, bright), 10);
    EXPECT_GT(pixelsOf(highlighted, juce::Colour(0xff4a0a08)), 500) << "highlight bar";

    // With empty text no glyph can supply the sampled pixel, so the colour must come from the
    // tick. Row 13 is the vertical middle of the 26.
    const auto ticked = paintItem(laf, "", false, true, false);
    EXPECT_EQ(ticked.getPixelAt(7, 13), bright) << "tick";

    const auto subMenu = paintItem(laf, "", false, false, true);
    EXPECT_EQ(subMenu.getPixelAt(240 - 12, 13), dimmed) << "sub-menu arrow";

    // Bypasses paintItem because its background would colour the image. Every flag is set and a
    // text given, so all 480 pixels staying black shows that the separator flag overrides them.
    juce::Image separator(juce::Image::RGB, 60, 8, true);
    juce::Graphics g(separator);
    laf.drawPopupMenuItem(g, {0, 0, 60, 8}, true, true, true, true, true, "X", {}, nullptr, nullptr);
    EXPECT_EQ(pixelsOf(separator, juce::Colours::black, 0), 60 * 8) << "a separator draws nothing";
}

TEST_F(EditorTest, ResizeGripShowsGrooves)
{
    LAF laf;
    juce::Image image(juce::Image::RGB, 16, 16, true);
    juce::Graphics g(image);
    laf.drawCornerResizer(g, 16, 16, false, false);
    // The light edge of the innermost groove, and untouched black in the opposite corner.
    EXPECT_GT(image.getPixelAt(14, 13).getBrightness(), 0.1f);
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::black);
}
