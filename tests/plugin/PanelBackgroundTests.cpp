// The photographs the panel keeps pre-scaled: close to drawing the photograph stretched, remade
// only for a new size, and at display scale 2 the photograph's own pixels.
#include "BinaryData.h"
#include "PanelFixture.h"
#include "editor/ImageScaling.h"

namespace
{
juce::Image stretchedDrawing(const juce::Image& source, int w, int h)
{
    juce::Image out(juce::Image::RGB, w, h, true);
    juce::Graphics g(out);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.drawImage(source, out.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    return out;
}

double meanDifference(const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            sum += std::abs(p.getRed() - q.getRed()) + std::abs(p.getGreen() - q.getGreen()) +
                   std::abs(p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}
} // namespace

TEST_F(PanelTest, ScaledPhotographMatchesTheStretchedDrawing)
{
    const auto& photo = makePanel().getPhotograph();
    for (int width : {627, 1046, 1500, 2092})
    {
        SCOPED_TRACE(width);
        const int height = heightFor(width);
        const auto cached = resampleImage(photo, width, height);
        const auto drawn = stretchedDrawing(photo, width, height);
        ASSERT_EQ(cached.getBounds(), drawn.getBounds());
        // Pixel for pixel the two filters differ only in fine detail...
        EXPECT_LT(meanDifference(cached, drawn), 4.0);
        // ...and once that detail is averaged away they agree closely.
        const int w = width / 8, h = height / 8;
        EXPECT_LT(meanDifference(resampleImage(cached, w, h), resampleImage(drawn, w, h)), 2.0);
    }
}

TEST_F(PanelTest, ScaledPhotographIsRemadeOnlyForANewSize)
{
    auto& p = makePanel();
    render();
    const auto first = p.getScaledPhotos().background;
    ASSERT_EQ(first.getWidth(), 1046);
    render();
    EXPECT_EQ(p.getScaledPhotos().background, first) << "same size: the same image";
    p.setSize(800, heightFor(800));
    render();
    EXPECT_EQ(p.getScaledPhotos().background.getWidth(), 800);
}

TEST_F(PanelTest, DisplayScaleTwoUsesThePhotographsOwnPixels)
{
    auto& p = makePanel(2092);
    juce::Image image(juce::Image::RGB, 4184, 1720, true);
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        p.paint(g);
    }
    EXPECT_EQ(p.getScaledPhotos().background, p.getPhotograph()) << "no copy, no resampling";
    // Away from anything the panel draws, the screen shows the photograph pixel for pixel.
    for (auto pt : {juce::Point<int>(40, 40), juce::Point<int>(2001, 1333), juce::Point<int>(3900, 1650)})
        EXPECT_EQ(image.getPixelAt(pt.x, pt.y), p.getPhotograph().getPixelAt(pt.x, pt.y)) << pt.toString();
}

// On a HiDPI screen the framework paints the panel at twice its component pixels (the same path a
// window takes with the global scale factor 2); the picture is sharper than the scale-1 panel enlarged.
TEST_F(PanelTest, SharpAtDisplayScaleTwo)
{
    auto& p = makePanel(800);
    const auto shot = p.createComponentSnapshot(p.getLocalBounds(), true, 2.0f);
    ASSERT_EQ(shot.getWidth(), 1600);
    const auto file = juce::File(VRX_BINARY_DIR).getChildFile("panel-display-scale-2.png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(shot, out);

    const auto sharp = resampleImage(p.getPhotograph(), 1600, shot.getHeight());
    juce::Image enlarged(juce::Image::RGB, 1600, shot.getHeight(), true);
    {
        juce::Graphics g(enlarged);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        g.drawImage(resampleImage(p.getPhotograph(), 800, p.getHeight()), enlarged.getBounds().toFloat());
    }
    const auto region = juce::Rectangle<int>(20, 20, 160, 60); // the maker's name at the top left
    EXPECT_LT(meanDifference(shot.getClippedImage(region), sharp.getClippedImage(region)), 1.0);
    EXPECT_GT(meanDifference(shot.getClippedImage(region), enlarged.getClippedImage(region)), 2.0);
}
