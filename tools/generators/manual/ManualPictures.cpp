// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the player's manual's pictures from the real editor: the VST3 bundle loaded as a host
// loads it, its editor at the default size, played with the real pointer (xdotool) as a person
// plays it, and what the panel then shows cut out of screen grabs:
//   panel-map.jpg  the whole panel with the numbers of the manual's table of controls;
//   keypad.jpg     the upper display and keypad while a delay, an error, a pitch and a memory are typed;
//   lockin.jpg     the same while channel B is locked, its loop start and end typed and looped.
#include "editor/Layout.h"
#include "tools/generators/shot/EditorShot.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
namespace L = vrxt590::layout;
using editorshot::HostedEditor;

constexpr float kScale = 0.5f;  // the default window: 1046 pixels over the 2092-unit panel
constexpr int kMapProgram = 1;  // STARFIELD: lit displays and VCO lamps, as the README shows it
constexpr int kPlayProgram = 0; // INIT: every delay at 0 ms, as the manual's walkthroughs start
constexpr int kSettleMs = 250;  // a click's redraw, with audio running
constexpr int kLockNoticeMs = 2100;
constexpr int kLockBSwitch = 3; // the `switches` row of channel B's lock switch

// The part of the panel a keypad picture shows: the upper rack's lock switches, display, lamps,
// nudge buttons and keypad, in layout units.
const juce::Rectangle<float> kKeypadArea{996.0f, 110.0f, 834.0f, 300.0f};
constexpr int kCaptionHeight = 26;
constexpr int kColumns = 2;

const juce::Colour kBadge{0xffffd21f};
const juce::Colour kInk{0xff101010};
const juce::Colour kCaptionInk{0xffe8e0cc};
const juce::Colour kBackground{0xff141414};

juce::Point<float> keyCentre(char key)
{
    const int i = (int) juce::String(L::keyOrder).indexOfChar(key);
    const auto& b = L::keys[(size_t) i];
    return {b.x + 0.5f * b.w, b.y + 0.5f * b.h};
}

juce::Point<float> switchCentre(int row)
{
    return {L::switches[(size_t) row].x, L::switches[(size_t) row].y};
}

// The pointer, moved and clicked through the X server as a person's is.
class Pointer
{
public:
    explicit Pointer(HostedEditor& h) : host(h) {}

    bool click(juce::Point<float> layoutPoint)
    {
        const auto p = host.editor().getScreenPosition() + (layoutPoint * kScale).roundToInt();
        if (!xdo({"mousemove", juce::String(p.x), juce::String(p.y)}) || !xdo({"click", "1"}))
            return false;
        host.play(kSettleMs);
        return true;
    }

    bool keys(const juce::String& typed)
    {
        for (const auto key : typed)
            if (!click(keyCentre((char) key)))
                return false;
        return true;
    }

private:
    static bool xdo(const juce::StringArray& args)
    {
        juce::StringArray command{"xdotool"};
        command.addArray(args);
        juce::ChildProcess p;
        return p.start(command) && p.waitForProcessToFinish(10000) && p.getExitCode() == 0;
    }

    HostedEditor& host;
};

// One picture in a grid: the keypad area after some keys, those keys ringed, and a caption.
struct Frame
{
    juce::Image crop;
    juce::String caption;
};

// The keypad area of the panel with the keys just pressed ringed, and the switch just flipped
// (a `switches` row; -1 for none).
juce::Image keypadCrop(const juce::Image& panel, const juce::String& ringedKeys, int ringedSwitch = -1)
{
    const auto area = (kKeypadArea * kScale).toNearestInt();
    auto crop = panel.getClippedImage(area).createCopy();
    juce::Graphics g(crop);
    g.setColour(kBadge);
    auto ring = [&](juce::Rectangle<float> layoutBox)
    {
        const auto r = layoutBox * kScale;
        g.drawRoundedRectangle(r.translated((float) -area.getX(), (float) -area.getY()), 3.0f, 2.0f);
    };
    for (const auto key : ringedKeys)
    {
        const auto& b = L::keys[(size_t) juce::String(L::keyOrder).indexOfChar(key)];
        ring(juce::Rectangle<float>(b.x, b.y, b.w, b.h).expanded(4.0f));
    }
    if (ringedSwitch >= 0)
    {
        const auto c = switchCentre(ringedSwitch);
        ring(juce::Rectangle<float>(L::switchSize, L::switchSize).withCentre(c));
    }
    return crop;
}

juce::Image grid(const std::vector<Frame>& frames)
{
    const int w = frames.front().crop.getWidth(), h = frames.front().crop.getHeight() + kCaptionHeight;
    const int rows = ((int) frames.size() + kColumns - 1) / kColumns;
    juce::Image out(juce::Image::RGB, kColumns * w, rows * h, true);
    juce::Graphics g(out);
    g.fillAll(kBackground);
    g.setFont(juce::Font(15.0f));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const int x = (int) i % kColumns * w, y = (int) i / kColumns * h;
        g.drawImageAt(frames[i].crop, x, y);
        g.setColour(kCaptionInk);
        g.drawText(frames[i].caption, x + 8, y + frames[i].crop.getHeight(), w - 16, kCaptionHeight,
                   juce::Justification::centredLeft);
    }
    return out;
}

// The numbers of the manual's table of controls, on the controls of the upper rack.
struct Badge
{
    int number;
    juce::Point<float> at; // layout units
};

std::vector<Badge> mapBadges()
{
    auto knob = [](int row)
    { return juce::Point<float>(L::knobs[(size_t) row].x, L::knobs[(size_t) row].y); };
    auto led = [](int row) { return juce::Point<float>(L::leds[(size_t) row].x, L::leds[(size_t) row].y); };
    auto box = [](const L::Box& b) { return juce::Point<float>(b.x + 0.5f * b.w, b.y + 0.5f * b.h); };
    return {
        {1, knob(0)},
        {1, knob(1)},
        {2, led(1)},
        {2, led(4)},
        {3, knob(2)},
        {3, knob(3)},
        {4, knob(4)},
        {5, knob(5)},
        {6, led(6)},
        {7, knob(6)},
        {8, switchCentre(0)},
        {9, switchCentre(1)},
        {10, switchCentre(2)},
        {10, switchCentre(3)},
        {11, switchCentre(4)},
        {12, {1225.0f, 174.0f}},
        {13, led(12)},
        {14, led(9)},
        {14, led(10)},
        {15, box(L::nudge[0])},
        {15, box(L::nudge[1])},
        {16, keyCentre('5')},
        {17, knob(L::routingKnob)},
        {18, switchCentre(L::powerSwitch)},
        {19, switchCentre(L::resetSwitch)},
        {20, switchCentre(L::dualSwitch)},
        {21, switchCentre(L::linkSwitch)},
        {22, box(L::programDownHit)},
        {22, {1175.0f, 51.5f}}, // over the name window's unlit cells
        {22, box(L::programUpHit)},
    };
}

void drawBadges(juce::Image& panel)
{
    juce::Graphics g(panel);
    g.setFont(juce::Font(13.0f, juce::Font::bold));
    constexpr float radius = 10.0f;
    for (const auto& b : mapBadges())
    {
        const auto c = b.at * kScale;
        const juce::Rectangle<float> disc(c.x - radius, c.y - radius, 2 * radius, 2 * radius);
        g.setColour(kBadge);
        g.fillEllipse(disc);
        g.setColour(kInk);
        g.drawEllipse(disc, 1.5f);
        g.drawText(juce::String(b.number), disc, juce::Justification::centred);
    }
}

float sound(int sample)
{
    return 0.5f * std::sin(0.03f * (float) sample);
}

struct Failure
{
    juce::String what;
};

void check(bool ok, HostedEditor& host, const char* what)
{
    if (!ok)
        throw Failure{juce::String(what) +
                      (host.error().isNotEmpty() ? ": " + host.error() : juce::String())};
}

juce::Image grabbed(HostedEditor& host)
{
    auto image = host.grab();
    check(image.isValid(), host, "screen grab");
    return image;
}

void write(const juce::Image& image, const juce::File& file)
{
    if (!editorshot::writeImage(image, file))
        throw Failure{"cannot write " + file.getFullPathName()};
    std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight()
              << ")\n";
}

// The editor open on an instance that has been playing for a moment, where each walkthrough starts.
void openPlaying(HostedEditor& host)
{
    check(host.error().isEmpty(), host, "loading the bundle");
    check(host.openEditor(), host, "opening the editor");
    host.play(1500);
}

void panelMap(const juce::File& bundle, const juce::File& folder)
{
    HostedEditor host(bundle, kMapProgram);
    check(host.error().isEmpty(), host, "loading the bundle");
    for (int b = 0; b < 40; ++b)
    {
        host.processBlock(sound);
        HostedEditor::pump(5);
    }
    check(host.openEditor(), host, "opening the editor");
    HostedEditor::pump(1500);
    auto panel = grabbed(host);
    drawBadges(panel);
    write(panel, folder.getChildFile("panel-map.jpg"));
}

void keypad(const juce::File& bundle, const juce::File& folder)
{
    HostedEditor host(bundle, kPlayProgram);
    openPlaying(host);
    Pointer pointer(host);
    std::vector<Frame> frames;
    auto step = [&](const juce::String& keys, const juce::String& caption)
    {
        check(pointer.keys(keys), host, "xdotool");
        frames.push_back({keypadCrop(grabbed(host), keys), caption});
    };
    step("1*5", "1 * 5: typing 1.5 seconds");
    step("#", "#: channel A's delay is 1.5 s");
    step("C", "C: channel A's pitch (pitch lamp)");
    step("3#", "3 #: out of range, Err");
    step("AD", "A D: which memory? Str.1");
    step("5", "5: memory 5 called up");
    write(grid(frames), folder.getChildFile("keypad.jpg"));
}

void lockIn(const juce::File& bundle, const juce::File& folder)
{
    HostedEditor host(bundle, kPlayProgram);
    openPlaying(host);
    Pointer pointer(host);
    std::vector<Frame> frames;

    check(pointer.click(switchCentre(kLockBSwitch)), host, "xdotool");
    frames.push_back({keypadCrop(grabbed(host), {}, kLockBSwitch), "B to lock in: Loc.b"});
    host.play(kLockNoticeMs);
    check(pointer.keys("24*23#"), host, "xdotool");
    frames.push_back({keypadCrop(grabbed(host), "24*23#"), "24 * 23 #: loop start (up lamp)"});
    check(pointer.keys("BB25*23#"), host, "xdotool");
    frames.push_back({keypadCrop(grabbed(host), "B25*23#"), "B B 25 * 23 #: loop end (down lamp)"});
    check(pointer.keys("D"), host, "xdotool");
    frames.push_back({keypadCrop(grabbed(host), "D"), "D: B loops"});
    write(grid(frames), folder.getChildFile("lockin.jpg"));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: vrx_manual_pictures <bundle.vst3> <folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto bundle = cwd.getChildFile(juce::String::fromUTF8(argv[1]));
    const auto folder = cwd.getChildFile(juce::String::fromUTF8(argv[2]));
    if (!folder.createDirectory())
    {
        std::cerr << "cannot make " << folder.getFullPathName() << "\n";
        return 1;
    }
    try
    {
        // One instance and window at a time, each starting from a freshly loaded plug-in.
        panelMap(bundle, folder);
        keypad(bundle, folder);
        lockIn(bundle, folder);
    }
    catch (const Failure& failure)
    {
        std::cerr << failure.what << "\n";
        return 1;
    }
    return 0;
}
