// The embedded resources: names, look-ups and the panel font.
#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

// Checks the generated look-up both ways: a resource name gives its data, size and file name,
// while a file name used as a key finds nothing.
TEST(Resources, NamedLookupFindsEveryResourceByItsName)
{
    struct Entry
    {
        // The look-up key is the C++ identifier, which differs from the file name: "Jost-600.ttf"
        // becomes "Jost600_ttf".
        const char* name;
        const char* file;
        const char* data;
        int size;
    };
    const Entry entries[] = {
        {"panel_bg_png", "panel_bg.png", BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize},
        {"panel_lit_png", "panel_lit.png", BinaryData::panel_lit_png, BinaryData::panel_lit_pngSize},
        {"switch_up_png", "switch_up.png", BinaryData::switch_up_png, BinaryData::switch_up_pngSize},
        {"switch_down_png", "switch_down.png", BinaryData::switch_down_png, BinaryData::switch_down_pngSize},
        {"Jost600_ttf", "Jost-600.ttf", BinaryData::Jost600_ttf, BinaryData::Jost600_ttfSize},
    };
    // Ties the table to the embedded set, so adding a resource fails here until the table has a
    // row for it.
    ASSERT_EQ(BinaryData::namedResourceListSize, 5);
    for (const auto& e : entries)
    {
        // Starts at an impossible size, so the check below shows that the look-up wrote it.
        int size = -1;
        // Compares addresses, not contents: the look-up must return the very array that BinaryData
        // declares.
        EXPECT_EQ(BinaryData::getNamedResource(e.name, size), e.data) << e.name;
        EXPECT_EQ(size, e.size) << e.name;
        EXPECT_GT(size, 0) << e.name;
        EXPECT_STREQ(BinaryData::getNamedResourceOriginalFilename(e.name), e.file) << e.name;

        // The original file name is not a resource name.
        size = -1;
        EXPECT_EQ(BinaryData::getNamedResource(e.file, size), nullptr) << e.file;
        EXPECT_EQ(size, 0) << e.file;
        EXPECT_EQ(BinaryData::getNamedResourceOriginalFilename(e.file), nullptr) << e.file;
    }
}

TEST(Resources, PanelFontIsJostSemiBold)
{
    auto face =
        juce::Typeface::createSystemTypefaceFor(BinaryData::Jost600_ttf, size_t(BinaryData::Jost600_ttfSize));
    // Fatal, because the face is dereferenced next.
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->getName().startsWith("Jost"));
    // A real outline font: text turns into glyph outlines.
#if JUCE_MAJOR_VERSION >= 8
    const juce::Font font(juce::FontOptions(face).withHeight(20.0f));
#else
    // FontOptions arrived with JUCE 8; earlier versions build the font straight from the typeface.
    const juce::Font font = juce::Font(face).withHeight(20.0f);
#endif
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    // An empty outline would have height 0; an H at font height 20 is well above 5.
    EXPECT_GT(outline.getBounds().getHeight(), 5.0f);
}
