// The embedded panel pictures and lever images: formats, sizes, alignment with the layout tables, and
// the lit panel differing from the dark one only where the painter copies lamps from it.
#include "BinaryData.h"
#include "editor/Layout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace L = vrxt590::layout;

namespace
{
struct PngHeader
{
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0; // colour type 2 = RGB, 6 = RGBA
};

PngHeader readHeader(const char* data, int size)
{
    PngHeader h;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 26 || std::memcmp(b, signature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return h;
    auto be32 = [b](int at)
    { return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]; };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = b[24];
    h.colourType = b[25];
    return h;
}

juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, size_t(size));
}

// Both panel pictures, decoded once for the whole suite.
class ArtworkImages : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dark = decode(BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize);
        lit = decode(BinaryData::panel_lit_png, BinaryData::panel_lit_pngSize);
    }
    static void TearDownTestSuite()
    {
        dark = {};
        lit = {};
    }

    static float luminance(const juce::Image& image, float x, float y)
    {
        const auto c = image.getPixelAt(int(x * L::pixelsPerUnit), int(y * L::pixelsPerUnit));
        return 0.3f * c.getRed() + 0.59f * c.getGreen() + 0.11f * c.getBlue();
    }

    static juce::Image dark, lit;
};
juce::Image ArtworkImages::dark;
juce::Image ArtworkImages::lit;

// Chromaticity of the lamp colours: the colour scaled so its largest channel is 1.
struct Hue
{
    const char* name;
    float r, g, b;
};
const Hue kRed{"red", 1.0f, 0.13f, 0.06f};
const Hue kAmber{"amber", 1.0f, 0.6f, 0.07f};
const Hue kGreen{"green", 0.28f, 1.0f, 0.18f};
const Hue kOrange{"orange", 1.0f, 0.36f, 0.04f};

// Lamp colours by row of the leds table (unit rows repeat for unit 1; the global lamps are red).
const Hue* const kUnitHues[L::ledsPerUnit] = {&kRed, &kAmber, &kGreen,  &kRed,   &kAmber, &kGreen, &kAmber,
                                              &kRed, &kGreen, &kOrange, &kGreen, &kAmber, &kGreen, &kRed};

const Hue& expectedHue(int row)
{
    return row < 2 * L::ledsPerUnit ? *kUnitHues[row % L::ledsPerUnit] : kRed;
}

const Hue& nearestHue(float r, float g, float b)
{
    const float m = std::max({r, g, b, 1e-6f});
    r /= m;
    g /= m;
    b /= m;
    const Hue* best = nullptr;
    float bestDistance = 1e9f;
    for (const Hue* h : {&kRed, &kAmber, &kGreen, &kOrange})
    {
        const float d = (r - h->r) * (r - h->r) + (g - h->g) * (g - h->g) + (b - h->b) * (b - h->b);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = h;
        }
    }
    return *best;
}
} // namespace

TEST(ArtworkFormats, PanelsAreOpaqueRgbAndLeversRgbaOfTheirSizes)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size;
        uint32_t width, height;
        int colourType;
    };
    const Case cases[] = {
        {"panel_bg", BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize, 4184, 1720, 2},
        {"panel_lit", BinaryData::panel_lit_png, BinaryData::panel_lit_pngSize, 4184, 1720, 2},
        {"switch_up", BinaryData::switch_up_png, BinaryData::switch_up_pngSize, 124, 124, 6},
        {"switch_down", BinaryData::switch_down_png, BinaryData::switch_down_pngSize, 124, 124, 6},
    };
    for (const auto& c : cases)
    {
        const auto h = readHeader(c.data, c.size);
        EXPECT_EQ(h.width, c.width) << c.name;
        EXPECT_EQ(h.height, c.height) << c.name;
        EXPECT_EQ(h.bitDepth, 8) << c.name;
        EXPECT_EQ(h.colourType, c.colourType) << c.name;
        const auto image = decode(c.data, c.size);
        ASSERT_TRUE(image.isValid()) << c.name;
        EXPECT_EQ(image.getWidth(), int(c.width)) << c.name;
        EXPECT_EQ(image.hasAlphaChannel(), c.colourType == 6) << c.name;
    }
    // The panel is two layout units per pixel pair.
    EXPECT_EQ(4184, int(L::width) * L::pixelsPerUnit);
    EXPECT_EQ(1720, int(L::height) * L::pixelsPerUnit);
}

TEST(ArtworkFormats, LeversPointUpAndDownOnTransparentGround)
{
    const auto up = decode(BinaryData::switch_up_png, BinaryData::switch_up_pngSize);
    const auto down = decode(BinaryData::switch_down_png, BinaryData::switch_down_pngSize);
    for (const auto* image : {&up, &down})
    {
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{123, 0}, std::pair{0, 123}, std::pair{123, 123}})
            EXPECT_EQ(image->getPixelAt(x, y).getAlpha(), 0);
        EXPECT_EQ(image->getPixelAt(62, 62).getAlpha(), 255); // the bushing
    }
    // The lever's tip: above the bushing in one picture, below it in the other.
    EXPECT_EQ(up.getPixelAt(62, 22).getAlpha(), 255);
    EXPECT_EQ(up.getPixelAt(62, 102).getAlpha(), 0);
    EXPECT_EQ(down.getPixelAt(62, 102).getAlpha(), 255);
    EXPECT_EQ(down.getPixelAt(62, 22).getAlpha(), 0);
}

TEST_F(ArtworkImages, LitPanelDiffersOnlyInsideLampSquares)
{
    ASSERT_TRUE(dark.isValid() && lit.isValid());
    ASSERT_EQ(dark.getBounds(), lit.getBounds());
    const int w = dark.getWidth(), h = dark.getHeight();

    // Pixels that lie wholly inside some lamp's square of half-side r + 2.
    std::vector<int> owner(size_t(w) * size_t(h), -1);
    for (int i = 0; i < L::numLeds; ++i)
    {
        const auto l = L::leds[size_t(i)];
        const float half = (l.r + L::ledCopyMargin) * L::pixelsPerUnit;
        const float cx = l.x * L::pixelsPerUnit, cy = l.y * L::pixelsPerUnit;
        for (int y = int(std::ceil(cy - half)); y + 1 <= int(std::floor(cy + half)); ++y)
            for (int x = int(std::ceil(cx - half)); x + 1 <= int(std::floor(cx + half)); ++x)
                owner[size_t(y) * size_t(w) + size_t(x)] = i;
    }

    const juce::Image::BitmapData a(dark, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(lit, juce::Image::BitmapData::readOnly);
    std::vector<int> changed(L::numLeds, 0);
    long long changedOutside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (a.getPixelColour(x, y) == b.getPixelColour(x, y))
                continue;
            const int o = owner[size_t(y) * size_t(w) + size_t(x)];
            if (o < 0)
                ++changedOutside;
            else
                ++changed[size_t(o)];
        }
    EXPECT_EQ(changedOutside, 0);

    // Every lamp lights its whole lens at least.
    for (int i = 0; i < L::numLeds; ++i)
    {
        const float lensRadius = (L::leds[size_t(i)].r - 3.0f) * L::pixelsPerUnit;
        EXPECT_GT(changed[size_t(i)], int(3.14f * lensRadius * lensRadius)) << "lamp " << i;
    }
}

TEST_F(ArtworkImages, EveryLampLightsInItsColour)
{
    for (int i = 0; i < L::numLeds; ++i)
    {
        const auto l = L::leds[size_t(i)];
        // Average of the lit lens near its rim, where the hot white core has faded.
        const float ring = 0.8f * (l.r - 3.0f);
        float r = 0, g = 0, b = 0, litLevel = 0, darkLevel = 0;
        for (int k = 0; k < 32; ++k)
        {
            const float angle = float(k) * 0.19634954f;
            const float x = l.x + ring * std::cos(angle), y = l.y + ring * std::sin(angle);
            const auto c = lit.getPixelAt(int(x * L::pixelsPerUnit), int(y * L::pixelsPerUnit));
            r += c.getFloatRed();
            g += c.getFloatGreen();
            b += c.getFloatBlue();
            litLevel += luminance(lit, x, y);
            darkLevel += luminance(dark, x, y);
        }
        EXPECT_STREQ(nearestHue(r, g, b).name, expectedHue(i).name) << "lamp " << i;
        EXPECT_GT(litLevel, 2.0f * darkLevel) << "lamp " << i;
    }
}

TEST_F(ArtworkImages, ArtworkSitsWhereTheTablesSay)
{
    // Spun-aluminium knob caps at every knob centre, on a black panel.
    for (int i = 0; i < L::numKnobs; ++i)
    {
        const auto k = L::knobs[size_t(i)];
        EXPECT_GT(luminance(dark, k.x, k.y), 80.0f) << "knob " << i;
        EXPECT_LT(luminance(dark, k.x, k.y - 75.0f * (i == L::routingKnob ? 1.34f : 1.0f) + 5.0f), 60.0f)
            << "above knob " << i;
    }
    // Dark windows where the displays and the program name are painted.
    for (const auto& o : L::displayOpening)
        EXPECT_LT(luminance(dark, o.x + o.w / 2, o.y + o.h / 2), 25.0f);
    EXPECT_LT(luminance(dark, L::programNameBox.x + L::programNameBox.w / 2,
                        L::programNameBox.y + L::programNameBox.h / 2),
              25.0f);
    // Key caps fill their rectangles: the light digit keys contrast with the black panel around them.
    for (int p = 0; p < 2; ++p)
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 13})
        {
            const auto k = L::keys[size_t(L::keysPerPad * p + i)];
            EXPECT_GT(luminance(dark, k.x + 4, k.y + k.h / 2), 70.0f) << "key " << i;
        }
}
