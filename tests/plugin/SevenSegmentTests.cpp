// Seven-segment text: character map, cell layout, segment geometry and what a drawn row looks like.
#include "keypad/SevenSegment.h"

#include <gtest/gtest.h>

namespace seg = vrxs70::seg;

namespace
{
std::vector<juce::Point<float>> vertices(const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath ||
            it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
    return points;
}

bool near(juce::Colour c, juce::Colour expected, int tolerance = 4)
{
    return std::abs(c.getRed() - expected.getRed()) <= tolerance &&
           std::abs(c.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs(c.getBlue() - expected.getBlue()) <= tolerance && c.getAlpha() == expected.getAlpha();
}

bool blank(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Canvas wide enough for 17 cells of height 100 starting at (10, 10).
struct Row
{
    juce::Image image{juce::Image::ARGB, 1500, 130, true};

    void draw(const juce::String& text, int cells, bool ghosts)
    {
        juce::Graphics g(image);
        seg::drawText(g, text, kX, kY, kH, cells, seg::kOn, seg::kGhost, ghosts);
    }
    // Middle of segment a (top) and g (middle) of cell k, and its decimal point.
    juce::Colour topOf(int k) const { return at(k, 43.26f, 5.5f); }
    juce::Colour middleOf(int k) const { return at(k, 37.0f, 50.0f); }
    juce::Colour pointOf(int k) const { return at(k, 68.44f, 94.5f); }

    static constexpr float kX = 10.0f, kY = 10.0f, kH = 100.0f, kAdvance = 84.0f;

private:
    juce::Colour at(int k, float dx, float dy) const
    {
        return image.getPixelAt(int(kX + float(k) * kAdvance + dx), int(kY + dy));
    }
};
} // namespace

TEST(SevenSegment, CharacterMap)
{
    const std::pair<juce::juce_wchar, int> cases[] = {
        {'0', 0x3f}, {'1', 0x06}, {'8', 0x7f}, {'9', 0x6f}, {'-', 0x40}, {'/', 0x52},
        {'_', 0x08}, {'A', 0x77}, {'a', 0x77}, {'b', 0x7c}, {'S', 0x6d}, {'R', 0x50},
        {'z', 0x5b}, {'x', 0x76}, {'?', 0},    {' ', 0},    {'.', 0},    {'@', 0},
        {'[', 0},    {'`', 0},    {0xe9, 0},   {'M', 0},    {'W', 0}, // two-cell letters come from
                                                                      // layoutCells
    };
    for (const auto& [c, mask] : cases)
        EXPECT_EQ(seg::maskFor(c), mask) << "code point " << int(c);
}

TEST(SevenSegment, CellLayout)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, bool>> cells;
    };
    const Case cases[] = {
        {"12.5", {{0x06, false}, {0x5b, true}, {0x6d, false}}},
        {".5", {{0x00, false}, {0x6d, false}}}, // a leading point is an empty cell of its own
        {"1..", {{0x06, true}}},
        {"MW", {{0x37, false}, {0x37, false}, {0x3e, false}, {0x3e, false}}},
        {"m.", {{0x37, false}, {0x37, true}}},
        {"a ?", {{0x77, false}, {0, false}, {0, false}}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        const auto cells = seg::layoutCells(juce::String::fromUTF8(c.text));
        ASSERT_EQ(cells.size(), c.cells.size()) << c.text;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            EXPECT_EQ(cells[i].mask, c.cells[i].first) << c.text << " cell " << i;
            EXPECT_EQ(cells[i].point, c.cells[i].second) << c.text << " cell " << i;
        }
    }
}

TEST(SevenSegment, SegmentGeometry)
{
    // Segment a at h = 100: the slanted hexagon with pointed ends.
    const auto a = vertices(seg::charPath(0, 0, 100, 0x01, false, 0));
    const juce::Point<float> expectedA[] = {{22.9585f, 5.5f}, {28.4585f, 11.0f}, {58.0585f, 11.0f},
                                            {63.5585f, 5.5f}, {58.0585f, 0.0f},  {28.4585f, 0.0f}};
    ASSERT_EQ(a.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(a[i].x, expectedA[i].x, 1e-3) << "vertex " << i;
        EXPECT_NEAR(a[i].y, expectedA[i].y, 1e-3) << "vertex " << i;
    }

    // Segment b runs down the right, leaning with the slant.
    const auto b = vertices(seg::charPath(0, 0, 100, 0x02, false, 0));
    ASSERT_EQ(b.size(), 6u);
    EXPECT_NEAR(b[0].x, 66.0995f, 1e-3);
    EXPECT_NEAR(b[0].y, 8.5f, 1e-3);
    EXPECT_NEAR(b[3].x, 60.209f, 1e-3);
    EXPECT_NEAR(b[3].y, 47.0f, 1e-3);

    // One hexagon per lit segment, in one path; the point is a circle right of segment d.
    EXPECT_EQ(vertices(seg::charPath(0, 0, 100, 0x7f, false, 0)).size(), 42u);
    const auto dot = seg::charPath(0, 0, 100, 0, true, 0).getBounds();
    EXPECT_NEAR(dot.getCentreX(), 68.4415f, 1e-3);
    EXPECT_NEAR(dot.getCentreY(), 94.5f, 1e-3);
    EXPECT_NEAR(dot.getWidth(), 13.0f, 1e-3);
    EXPECT_TRUE(seg::charPath(0, 0, 100, 0, false, 0).isEmpty());

    // grow thickens strokes and the point by the same amount; the cell moves with (x, y).
    const auto grown = vertices(seg::charPath(5, 7, 100, 0x01, false, 10));
    EXPECT_NEAR(grown[1].y - grown[5].y, 21.0f, 1e-3); // stroke 2t = 11 + 10
    const auto bigDot = seg::charPath(0, 0, 100, 0, true, 10).getBounds();
    EXPECT_NEAR(bigDot.getWidth(), 23.0f, 1e-3);
    const auto moved = vertices(seg::charPath(5, 7, 100, 0x01, false, 0));
    EXPECT_NEAR(moved[0].x, 27.9585f, 1e-3);
    EXPECT_NEAR(moved[0].y, 12.5f, 1e-3);
}

TEST(SevenSegment, DrawCharWithNothingToShowLeavesCanvasUntouched)
{
    juce::Image image(juce::Image::ARGB, 120, 120, true);
    {
        juce::Graphics g(image);
        seg::drawChar(g, 0, 0, 100, 0, false, seg::kOn, 0);
    }
    EXPECT_TRUE(blank(image, image.getBounds()));
    {
        juce::Graphics g(image);
        seg::drawChar(g, 0, 0, 100, 0, true, seg::kOn, 0);
    }
    EXPECT_TRUE(near(image.getPixelAt(68, 94), seg::kOn));
    EXPECT_EQ(image.getPixelAt(43, 5).getAlpha(), 0); // no segment a
}

TEST(SevenSegment, TextRowLightsCellsAndGhostsTheRest)
{
    Row row;
    row.draw("12.5", 4, true);
    // '1': a unlit (ghost), b lit; '2' has its point lit; '5' has no point; the fourth cell is only a ghost.
    EXPECT_TRUE(near(row.topOf(0), seg::kGhost));
    EXPECT_TRUE(near(row.topOf(1), seg::kOn));
    EXPECT_TRUE(near(row.pointOf(1), seg::kOn));
    EXPECT_EQ(row.pointOf(2).getAlpha(), 0); // ghosts never show the point
    EXPECT_TRUE(near(row.middleOf(2), seg::kOn));
    EXPECT_TRUE(near(row.topOf(3), seg::kGhost));
    EXPECT_TRUE(near(row.middleOf(3), seg::kGhost));
    EXPECT_TRUE(blank(row.image, {int(Row::kX + 4 * Row::kAdvance) + 10, 0, 400, 130}));
}

TEST(SevenSegment, TextRowCellCount)
{
    {
        // Fit to text: "12.5" is three cells wide.
        Row row;
        row.draw("12.5", 0, true);
        EXPECT_TRUE(near(row.middleOf(2), seg::kOn));
        EXPECT_TRUE(blank(row.image, {int(Row::kX + 3 * Row::kAdvance) + 10, 0, 400, 130}));
    }
    {
        Row row;
        row.draw("", 0, true);
        EXPECT_TRUE(blank(row.image, row.image.getBounds()));
    }
    {
        // An empty program name still shows all 17 ghost cells.
        Row row;
        row.draw("", 17, true);
        EXPECT_TRUE(near(row.middleOf(0), seg::kGhost));
        EXPECT_TRUE(near(row.middleOf(16), seg::kGhost));
        EXPECT_TRUE(blank(row.image, {int(Row::kX + 17 * Row::kAdvance) + 10, 0, 50, 130}));
    }
    {
        // A leading point is an empty cell: nothing drawn there without ghosts.
        Row row;
        row.draw(".5", 0, false);
        EXPECT_TRUE(blank(row.image, {0, 0, int(Row::kX + 78), 130}));
        EXPECT_TRUE(near(row.middleOf(1), seg::kOn));
    }
    {
        // "MW" is four cells: the last is the right half of 'W', with its bottom segment lit.
        Row row;
        row.draw("MW", 0, false);
        EXPECT_TRUE(near(row.topOf(1), seg::kOn));
        EXPECT_EQ(row.middleOf(3).getAlpha(), 0);
        EXPECT_TRUE(near(row.image.getPixelAt(int(Row::kX + 3 * Row::kAdvance + 30), int(Row::kY + 94.5f)),
                         seg::kOn));
        EXPECT_TRUE(blank(row.image, {int(Row::kX + 4 * Row::kAdvance) + 10, 0, 400, 130}));
    }
}

TEST(SevenSegment, LowerAndUpperCaseDrawTheSame)
{
    Row lower, upper;
    lower.draw("a", 2, true);
    upper.draw("A", 2, true);
    for (int y = 0; y < lower.image.getHeight(); ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(lower.image.getPixelAt(x, y), upper.image.getPixelAt(x, y)) << x << ", " << y;
}
