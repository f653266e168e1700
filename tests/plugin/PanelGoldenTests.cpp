// The painted panel for a handful of telling states, compared with committed reference images.
// Set VRX_REGENERATE_GOLDEN=1 to rewrite the references after an intended change of the look.
#include "PanelFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "editor/ImageScaling.h"
#include "editor/Layout.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// References are the default-size panel halved: small to commit, detailed enough to show a digit.
constexpr int kRenderWidth = 1046;
constexpr int kGoldenWidth = 523;
constexpr int kGoldenHeight = 215;
// A pixel counts as different beyond this many levels in any channel; a few may (renderer rounding).
constexpr int kPixelTolerance = 12;
constexpr double kMaxDifferentShare = 0.0005;
// Within one element (a display, the program window, a knob, a lever, a lamp, a key) at most
// this many: a wrong digit, a knob that did not turn or a lamp in the wrong state changes a few
// dozen pixels of its own small box, far more than renderer rounding along its edges.
constexpr int kMaxDifferentPerElement = 4;

namespace L = vrxt590::layout;

juce::File goldenFile(const juce::String& name)
{
    return juce::File(VRX_SOURCE_DIR).getChildFile("tests/golden").getChildFile(name + ".png");
}

bool regenerating()
{
    return juce::SystemStats::getEnvironmentVariable("VRX_REGENERATE_GOLDEN", {}).isNotEmpty();
}

bool differs(const juce::Image& a, const juce::Image& b, int x, int y)
{
    const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
    return std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                     std::abs(p.getBlue() - q.getBlue())}) > kPixelTolerance;
}

int differentPixels(const juce::Image& a, const juce::Image& b, L::Box box = {0, 0, L::width, L::height})
{
    const float scale = (float) kGoldenWidth / L::width;
    const int x0 = std::max(0, (int) std::floor(box.x * scale)),
              y0 = std::max(0, (int) std::floor(box.y * scale));
    const int x1 = std::min(a.getWidth(), (int) std::ceil((box.x + box.w) * scale));
    const int y1 = std::min(a.getHeight(), (int) std::ceil((box.y + box.h) * scale));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += differs(a, b, x, y) ? 1 : 0;
    return count;
}

// Every element a state can change, named as the cases below name them.
std::vector<std::pair<std::string, L::Box>> panelElements()
{
    std::vector<std::pair<std::string, L::Box>> elements;
    auto around = [](float x, float y, float halfSide) {
        return L::Box{x - halfSide, y - halfSide, 2 * halfSide, 2 * halfSide};
    };
    for (int u = 0; u < 2; ++u)
        elements.push_back({"display " + std::to_string(u), L::displayOpening[(size_t) u]});
    elements.push_back({"program", L::programNameBox});
    for (int k = 0; k < L::numKnobs; ++k)
        elements.push_back({"knob " + std::to_string(k),
                            around(L::knobs[(size_t) k].x, L::knobs[(size_t) k].y,
                                   L::knobHitRadius * (k == L::routingKnob ? L::routingKnobScale : 1.0f))});
    for (int k = 0; k < L::numSwitches; ++k)
        elements.push_back({"switch " + std::to_string(k),
                            around(L::switches[(size_t) k].x, L::switches[(size_t) k].y, L::switchSize / 2)});
    for (int k = 0; k < L::numLeds; ++k)
    {
        const auto& led = L::leds[(size_t) k];
        elements.push_back({"lamp " + std::to_string(k), around(led.x, led.y, led.r + L::ledCopyMargin)});
    }
    for (int k = 0; k < L::numKeys; ++k)
        elements.push_back({"key " + std::to_string(k), L::keys[(size_t) k]});
    return elements;
}

// The elements in which `a` and `b` differ by more than rounding.
std::vector<std::string> differentElements(const juce::Image& a, const juce::Image& b)
{
    std::vector<std::string> names;
    for (const auto& [name, box] : panelElements())
        if (differentPixels(a, b, box) > kMaxDifferentPerElement)
            names.push_back(name);
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

struct GoldenCase
{
    const char* name;
    std::function<void(VRXT590AudioProcessor&)> setup;
    std::function<void(ViewState&)> press; // a change of the snapshot alone, e.g. a key held down
    // Elements in which this state must differ from INIT: the reference shows each of them.
    std::vector<std::string> changed;
};

const std::vector<GoldenCase>& goldenCases()
{
    static const std::vector<GoldenCase> cases = {
        {"init", [](auto&) {}, {}, {}},
        {"ping-feedback",
         [](auto& p)
         {
             p.setParam(ids::routing, 3.0f);
             p.setParam(ids::regen[0], 8.0f);
             p.setParam(ids::regen[2], 7.0f);
         },
         {},
         {"knob 14", "knob 2", "knob 9", "lamp 30", "lamp 33"}},
        // Power off darkens both displays, the program window and every lit lamp.
        {"power-off",
         [](auto& p) { p.setParam(ids::power, 0.0f); },
         {},
         {"switch 10", "display 0", "display 1", "program", "lamp 7", "lamp 11", "lamp 21", "lamp 25",
          "lamp 28", "lamp 29", "lamp 30"}},
        // Dual switches the C/D unit's display and lamps off, and the link lamp.
        {"dual",
         [](auto& p) { p.setParam(ids::dual, 1.0f); },
         {},
         {"switch 13", "display 1", "lamp 21", "lamp 25", "lamp 29"}},
        {"keypad-error", [](auto& p) { ProcessorInternals::keypad(p, 0).error = true; }, {}, {"display 0"}},
        {"message-loc-a",
         [](auto& p)
         {
             ProcessorInternals::keypad(p, 0).message = "Loc.A";
             ProcessorInternals::keypad(p, 0).messageMs = 1000.0;
         },
         {},
         {"display 0"}},
        {"entry-12-5", [](auto& p) { ProcessorInternals::keypad(p, 1).entry = "12*5"; }, {}, {"display 1"}},
        {"delay-1500", [](auto& p) { p.setParam(ids::delay[0], 1500.0f); }, {}, {"display 0"}},
        {"pressed-key", [](auto&) {}, [](ViewState& v) { v.pressedKey = 5; }, {"key 5"}},
    };
    return cases;
}
} // namespace

TEST_F(PanelTest, PaintedStatesMatchTheirReferences)
{
    for (const auto& c : goldenCases())
    {
        SCOPED_TRACE(c.name);
        processor = std::make_unique<VRXT590AudioProcessor>();
        processor->setCurrentProgram(0); // every state starts from INIT
        c.setup(*processor);
        auto& p = makePanel(kRenderWidth);
        auto shown = p.gather();
        if (c.press)
            c.press(shown);
        const auto image = resampleImage(render(&shown), kGoldenWidth, kGoldenHeight);
        const auto file = goldenFile(c.name);

        if (regenerating())
        {
            // A rewrite compares nothing, so it never passes for a check: CI refuses it.
            ASSERT_NE(juce::SystemStats::getEnvironmentVariable("CI", {}), "true")
                << "VRX_REGENERATE_GOLDEN rewrites the references instead of checking them; not in CI";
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
        EXPECT_EQ(joined(differentElements(image, golden)), "") << "elements unlike the reference";
    }
}

// Each reference differs from INIT in exactly the elements its state changes, each by more than
// the per-element allowance: so one of them painted as in INIT fails the test above. Also a guard
// against references regenerated from a panel that paints nothing.
TEST(PanelGolden, ReferencesDifferFromInitWhereTheirStateShows)
{
    const auto init = juce::ImageFileFormat::loadFrom(goldenFile("init"));
    ASSERT_TRUE(init.isValid());
    for (const auto& c : goldenCases())
    {
        const auto other = juce::ImageFileFormat::loadFrom(goldenFile(c.name));
        ASSERT_TRUE(other.isValid()) << c.name;
        auto expected = c.changed;
        auto found = differentElements(init, other);
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(joined(found), joined(expected)) << c.name;
    }
}
