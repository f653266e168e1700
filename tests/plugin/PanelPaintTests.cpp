// Single elements of the painted panel at exact pixels: rendered at the layout's own size, one
// pixel is one layout unit.
#include "PanelFixture.h"
#include "editor/ImageScaling.h"

#include <cmath>

namespace L = vrxt590::layout;

namespace
{
constexpr int kLayoutWidth = (int) L::width;

// Zero degrees points up and angles grow clockwise, so y subtracts the cosine because image rows
// count downwards. Subtracting 0.5 turns a position into the index of the pixel whose centre lies
// there: from centre (100.5, 100.5) at 0 degrees and radius 26 the result is (100, 74), whose
// middle is (100.5, 74.5).
juce::Point<int> along(juce::Point<float> centre, float degrees, float radius)
{
    const float a = juce::degreesToRadians(degrees);
    return {juce::roundToInt(centre.x + radius * std::sin(a) - 0.5f),
            juce::roundToInt(centre.y - radius * std::cos(a) - 0.5f)};
}

// Alpha is left out. The channels are promoted to int before the subtraction, so a negative
// difference does not wrap.
int maxChannelDistance(juce::Colour a, juce::Colour b)
{
    return std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                     std::abs(a.getBlue() - b.getBlue())});
}

const juce::Colour kPointer{0xff141414};
const juce::Colour kCore{0xffff2a14};
const juce::Colour kGhost{0xff220504};
} // namespace

class PanelPaintTest : public PanelTest
{
protected:
    // The snapshot each test paints, starting from what the fresh panel shows.
    ViewState shown;

    void SetUp() override { shown = makePanel(kLayoutWidth).getView(); }

    juce::Colour pixel(const juce::Image& image, juce::Point<int> p) { return image.getPixelAt(p.x, p.y); }
};

TEST_F(PanelPaintTest, KnobPointerAngles)
{
    const juce::Point<float> centre{L::knobs[0].x, L::knobs[0].y};
    // The scale runs 30 degrees per unit around 5, which points straight up. The last two rows lie
    // outside 0 to 10 and must stop at the ends: 12 would otherwise give 210 degrees instead of
    // 150.
    const struct
    {
        float value, degrees;
    } cases[] = {{0.0f, -150.0f}, {5.0f, 0.0f}, {10.0f, 150.0f}, {-3.0f, -150.0f}, {12.0f, 150.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        shown.knobValue[0] = c.value;
        const auto image = render(&shown);
        EXPECT_LE(maxChannelDistance(pixel(image, along(centre, c.degrees, 26.0f)), kPointer), 2);
        // A quarter turn away there is no pointer.
        EXPECT_GT(maxChannelDistance(pixel(image, along(centre, c.degrees + 90.0f, 26.0f)), kPointer), 30);
    }
}

TEST_F(PanelPaintTest, RoutingPointerAimsAtItsLamps)
{
    const juce::Point<float> centre{L::knobs[L::routingKnob].x, L::knobs[L::routingKnob].y};
    // The arguments are x first and then upward y, unlike the usual atan2 order, so the angle has
    // the zero and direction that along expects.
    auto aim = [&](int lamp)
    {
        const auto& led = L::leds[(size_t) (L::firstRoutingLed + lamp)];
        return juce::radiansToDegrees(std::atan2(led.x - centre.x, centre.y - led.y));
    };
    const struct
    {
        // The value 2.5 must aim halfway between lamps 2 and 3, so the pointer may not snap to
        // whole steps. A plain mean of two angles holds only while the pair does not straddle the
        // jump at 180 degrees.
        float value, degrees;
    } cases[] = {{0.0f, aim(0)}, {3.0f, aim(3)}, {2.5f, 0.5f * (aim(2) + aim(3))}};
    const float radius = 26.0f * L::routingKnobScale;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        shown.knobValue[L::routingKnob] = c.value;
        const auto image = render(&shown);
        EXPECT_LE(maxChannelDistance(pixel(image, along(centre, c.degrees, radius)), kPointer), 2);
        EXPECT_GT(maxChannelDistance(pixel(image, along(centre, c.degrees + 20.0f, radius)), kPointer), 30);
    }
}

TEST_F(PanelPaintTest, LitAndUnlitSegmentsOfEightPoint)
{
    auto& d = shown.displays[0];
    // An 8 lights all seven segments, so one digit covers each position sampled below.
    d.digit[0] = '8';
    d.dot[0] = true;
    d.digit[1] = 'x'; // not in the display's set: all ghost
    const auto image = render(&shown);

    // Centres of segments a, g, d and the point of the digit at x, after the 9-unit slant.
    const float top = 145.0f, bottom = 204.0f;
    // The slant moves a point right by 9 units at the top of the digit and by nothing at the
    // bottom. For segment g, y is 174.5, which leaves 29.5 of 59 and gives a shift of 4.5.
    auto at = [&](float x, float y)
    { return juce::Point<int>((int) std::floor(x + (bottom - y) * 9.0f / 59.0f), (int) std::floor(y)); };
    for (int p = 0; p < 2; ++p)
    {
        SCOPED_TRACE(p);
        const float x = L::digitX[(size_t) p];
        const auto expected = p == 0 ? kCore : kGhost;
        EXPECT_EQ(pixel(image, at(x, top + 3.25f)), expected) << "a";
        EXPECT_EQ(pixel(image, at(x, top + 29.5f)), expected) << "g";
        EXPECT_EQ(pixel(image, at(x, bottom - 3.25f)), expected) << "d";
        EXPECT_EQ(pixel(image, at(x + 17.0f, top + 16.0f)), expected) << "b";
        // The point is sampled at a fixed place that does not go through at, so no slant is added
        // here.
        EXPECT_EQ(pixel(image, juce::Point<int>((int) (x + 24.6f), 200)), expected) << "point";
    }
    // Between segments of the lit digit the halo shows, redder than the window around.
    const auto between = pixel(image, at(L::digitX[0], top + 16.0f));
    EXPECT_GT(between.getRed(), between.getGreen() + 10);
}

TEST_F(PanelPaintTest, LampAtHalfLevelIsHalfway)
{
    const auto& power = L::leds[L::powerLed];
    const juce::Point<int> centre{(int) power.x, (int) power.y};
    const juce::Point<int> outside{(int) (power.x + power.r + 6), (int) power.y};

    auto renderAt = [&](float level)
    {
        shown.ledLevel[L::powerLed] = level;
        return render(&shown);
    };
    const auto dark = renderAt(0.0f), lit = renderAt(1.0f), half = renderAt(0.5f), faint = renderAt(0.01f),
               over = renderAt(1.5f);
    const auto d = pixel(dark, centre), l = pixel(lit, centre), h = pixel(half, centre);
    // The midpoint checks below would pass trivially if dark and lit looked alike, so a clear
    // difference is required first.
    ASSERT_GT(maxChannelDistance(d, l), 60) << "the lit photograph shows a lit lamp";
    EXPECT_NEAR(h.getRed(), 0.5 * (d.getRed() + l.getRed()), 2.0);
    EXPECT_NEAR(h.getGreen(), 0.5 * (d.getGreen() + l.getGreen()), 2.0);
    // A level of 0.01 must paint exactly like 0, and 1.5 exactly like 1.
    EXPECT_EQ(pixel(faint, centre), d);
    EXPECT_EQ(pixel(over, centre), l);
    EXPECT_EQ(pixel(lit, outside), pixel(dark, outside)) << "the lamp stays inside its square";
}

TEST_F(PanelPaintTest, PressedOverlaysDarkenTheirButtons)
{
    // This has to be rendered before the loop writes the pressed fields, as it is the reference
    // for each row.
    const auto plain = render(&shown);
    auto centreOf = [](const L::Box& b)
    { return juce::Point<int>((int) (b.x + b.w / 2), (int) (b.y + b.h / 2)); };
    const struct
    {
        // A key of -1 and a nudge or arrow of 0 mean nothing is pressed. Each row sets all three
        // fields, which also releases what the row before pressed.
        int key, nudge, arrow;
        L::Box box;
    } cases[] = {{20, 0, 0, L::keys[20]},
                 {-1, -2, 0, L::nudge[2]},
                 {-1, 1, 0, L::nudge[1]},
                 {-1, 0, 1, L::programUpPressed},
                 {-1, 0, -1, L::programDownPressed}};
    for (const auto& c : cases)
    {
        shown.pressedKey = c.key;
        shown.pressedNudge = c.nudge;
        shown.pressedArrow = c.arrow;
        const auto pressed = render(&shown);
        const auto p = centreOf(c.box);
        EXPECT_LT(pixel(pressed, p).getBrightness(), pixel(plain, p).getBrightness() * 0.8f)
            << c.key << " " << c.nudge << " " << c.arrow;
    }
}

TEST_F(PanelPaintTest, EmptyProgramNameStillShowsGhostCells)
{
    shown.programName = {};
    const auto image = render(&shown);
    // The middle segment of the last of the 17 cells, 0.84 x 19 apart from x 912.34.
    const float x = 912.34f + 16 * 0.84f * 19.0f, y = 42.0f + 9.5f;
    const auto ghost = pixel(image, {juce::roundToInt(x + 0.288f * 19.0f + 0.5f * 0.153f * 19.0f), (int) y});
    EXPECT_LE(maxChannelDistance(ghost, juce::Colour(0xff2a0605)), 3);
}
