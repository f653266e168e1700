#include "HostFixture.h"
#include "common/ScreenGrab.h"

#include <map>

// The panel played with the real pointer in a hosted editor window, with the results read back
// through the host.
namespace
{
using vrxtest::EditorWindow;
using vrxtest::grabScreen;

constexpr float kDefaultScale = 0.5f; // 1046-pixel window over the 2092-unit panel

// Panel positions in layout units.
constexpr juce::Point<float> kKeyCentre[] = {
    {1683.5f, 174.0f}, {1683.5f, 230.5f}, {1684.0f, 345.0f}, {1741.5f, 344.5f}, // 2, 5, 0, #
};
constexpr juce::Point<float> kInputA{563.5f, 163.5f};
constexpr juce::Point<float> kUpArrow{1234.0f, 51.5f};
constexpr juce::Point<float> kNameWindow{1048.0f, 51.5f};
constexpr int kMenuItemHeight = 26;
// Pixels from a menu's left edge to inside an item's highlight band (past the border, before the text).
constexpr int kHighlightInset = 6;
// The upper display: digit centres, and the middle of each segment a..g relative to a centre
// (the digits lean right by 9 units over their height).
constexpr float kDigitX[] = {1268.5f, 1325.5f, 1382.5f, 1439.5f};
constexpr juce::Point<float> kSegmentMiddle[] = {
    {8.5f, 148.25f},  {23.5f, 161.4f},  {19.5f, 187.6f}, {0.5f, 200.75f},
    {-14.5f, 187.6f}, {-10.5f, 161.4f}, {4.5f, 174.5f},
};
// Segments lit for ' ', '2', '5', '0' (bit n = segment a + n).
constexpr int kBlank = 0, kTwo = 0x5b, kFive = 0x6d, kZero = 0x3f;

// Lit segments are bright red; unlit ones and the glass are dark.
bool litAround(const juce::Image& image, juce::Point<int> centre)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto c = image.getPixelAt(centre.x + dx, centre.y + dy);
            if (c.getRed() > 170 && c.getGreen() < 120)
                return true;
        }
    return false;
}

class PanelInHost : public HostTest
{
protected:
    void SetUp() override
    {
        plugin = load();
        editor.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->getWidth(), 1046);
        window = std::make_unique<EditorWindow>(editor.get());
        pumpMessages(1500);
    }

    void TearDown() override
    {
        if (window != nullptr)
            window->clearContentComponent();
        window.reset();
        editor.reset();
        pumpMessages(100);
    }

    juce::Point<int> screenAt(juce::Point<float> layoutPoint) const
    {
        return editor->getScreenPosition() + (layoutPoint * kDefaultScale).roundToInt();
    }

    // Each pointer action goes through the system's own input path, then the plug-in's message
    // loop catches up: X events from xdotool on Linux; on Windows (and under Wine) the cursor and
    // the button through the system's input queue.
#if JUCE_WINDOWS
    void moveTo(juce::Point<int> p)
    {
        ASSERT_TRUE(SetCursorPos(p.x, p.y));
        pumpMessages(150);
    }
    void button(DWORD flags, int settleMs)
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u);
        pumpMessages(settleMs);
    }
    void press()
    {
        button(MOUSEEVENTF_LEFTDOWN, 150);
    }
    void release(int settleMs = 150)
    {
        button(MOUSEEVENTF_LEFTUP, settleMs);
    }
    void click(int settleMs = 150)
    {
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
        pumpMessages(settleMs);
    }
    // Moves every top-level window of ours other than the host's to where it already is, as the
    // system does when it reports where it placed a new window (Wine, some time after the window
    // appeared). A menu open at that moment must stay open.
    void repositionOwnTopLevelWindows()
    {
        struct Context
        {
            HWND host;
            int moved;
        } context{(HWND) window->getWindowHandle(), 0};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM data)
            {
                auto& c = *reinterpret_cast<Context*>(data);
                RECT r{};
                if (h != c.host && IsWindowVisible(h) && GetWindowRect(h, &r) &&
                    SetWindowPos(h, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
                    ++c.moved;
                return TRUE;
            },
            (LPARAM) &context);
        EXPECT_GT(context.moved, 0) << "no menu window of ours to move";
    }
#else
    void xdo(const juce::StringArray& args, int settleMs = 150)
    {
        juce::StringArray command{"xdotool"};
        command.addArray(args);
        juce::ChildProcess p;
        ASSERT_TRUE(p.start(command));
        p.waitForProcessToFinish(10000);
        ASSERT_EQ(p.getExitCode(), 0u) << command.joinIntoString(" ");
        pumpMessages(settleMs);
    }
    void moveTo(juce::Point<int> p)
    {
        xdo({"mousemove", juce::String(p.x), juce::String(p.y)});
    }
    void press()
    {
        xdo({"mousedown", "1"});
    }
    void release(int settleMs = 150)
    {
        xdo({"mouseup", "1"}, settleMs);
    }
    void click(int settleMs = 150)
    {
        xdo({"click", "1"}, settleMs);
    }
#endif
    void clickAt(juce::Point<int> p)
    {
        moveTo(p);
        click();
    }

    juce::File shotFile(const juce::String& name) const
    {
        return juce::File(VRX_BINARY_DIR).getChildFile(name);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorWindow> window;
};

struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }
    int begins = 0, ends = 0;
};
} // namespace

TEST_F(PanelInHost, TypingOnTheUpperKeypadSetsChannelADelay)
{
    for (const auto key : kKeyCentre)
        clickAt(screenAt(key));

    auto* delay = parameterNamed(*plugin, "Ch.A Delay");
    ASSERT_NE(delay, nullptr);
    EXPECT_TRUE(waitUntil([&] { return delay->getCurrentValueAsText() == "250.000"; }))
        << delay->getCurrentValueAsText();

    // " 250", read segment by segment, once the display has repainted.
    const int expected[] = {kBlank, kTwo, kFive, kZero};
    const auto digitMask = [&](const juce::Image& image, int d)
    {
        int mask = 0;
        for (int segment = 0; segment < 7; ++segment)
            if (litAround(image, screenAt(kSegmentMiddle[segment] + juce::Point<float>(kDigitX[d], 0.0f))))
                mask |= 1 << segment;
        return mask;
    };
    const auto image = vrxtest::grabScreenShowing(
        shotFile("host-keypad-250.png"), [](int ms) { pumpMessages(ms); },
        [&](const juce::Image& shot)
        {
            for (int d = 0; d < 4; ++d)
                if (digitMask(shot, d) != expected[d])
                    return false;
            return true;
        });
    ASSERT_TRUE(image.isValid());
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(digitMask(image, d), expected[d]) << "digit " << d;
}

TEST_F(PanelInHost, DraggingInputAUpIsOneGestureOfPlusThree)
{
    auto* input = parameterNamed(*plugin, "Ch.A Input");
    ASSERT_NE(input, nullptr);
    input->setValueNotifyingHost(0.5f); // 5.0, unity
    pumpMessages(100);
    const float before = input->getValue() * 10.0f;

    GestureCounter gestures;
    input->addListener(&gestures);
    const auto start = screenAt(kInputA);
    moveTo(start);
    press();
    for (int dy = 25; dy <= 100; dy += 25)
        moveTo(start - juce::Point<int>(0, dy));
    release();
    EXPECT_TRUE(waitUntil([&] { return gestures.ends > 0; })) << "the drag's gesture never ended";
    input->removeListener(&gestures);

    EXPECT_NEAR(input->getValue() * 10.0f, before + 3.0f, 0.006f);
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
}

TEST_F(PanelInHost, UpArrowSelectsTheNextProgram)
{
    const int before = plugin->getCurrentProgram();
    const int next = (before + 1) % plugin->getNumPrograms();
    clickAt(screenAt(kUpArrow));
    EXPECT_TRUE(waitUntil([&] { return plugin->getCurrentProgram() == next; }))
        << "program " << plugin->getCurrentProgram() << " where " << next << " was expected";
}

TEST_F(PanelInHost, ChoosingFromTheProgramMenuSelectsThatProgram)
{
    ASSERT_NE(plugin->getCurrentProgram(), 0);
    const auto closed = grabScreen(shotFile("host-menu-closed.png"));
    ASSERT_TRUE(closed.isValid());
    const auto pump = [](int ms) { pumpMessages(ms); };

    // The menu's top edge: the first row below the name window that the menu changed.
    const auto name = screenAt(kNameWindow);
    const auto menuTop = [&](const juce::Image& image)
    {
        for (int y = name.y + 5; y < name.y + 200; ++y)
            if (image.getPixelAt(name.x, y) != closed.getPixelAt(name.x, y))
                return y;
        return -1;
    };
    clickAt(name);
    const auto open = vrxtest::grabScreenShowing(
        shotFile("host-menu-open.png"), pump, [&](const juce::Image& image) { return menuTop(image) >= 0; });
    const int top = menuTop(open);
    ASSERT_GE(top, 0) << "no menu below the name window";
#if JUCE_WINDOWS
    repositionOwnTopLevelWindows();
#endif

    // Its right edge, along its top border (static plate when the menu is closed).
    int right = name.x;
    while (right < name.x + 600 &&
           open.getPixelAt(right + 1, top + 1) != closed.getPixelAt(right + 1, top + 1))
        ++right;

    // The first item, "000 INIT", is the top row of the menu.
    clickAt({name.x, top + kMenuItemHeight / 2});
    EXPECT_TRUE(waitUntil([&] { return plugin->getCurrentProgram() == 0; }));

    // Open again: the menu is back once its top border is where it was.
    const auto menuShown = [&](const juce::Image& image)
    { return image.getPixelAt(name.x, top + 1) == open.getPixelAt(name.x, top + 1); };
    clickAt(name);
    ASSERT_TRUE(menuShown(vrxtest::grabScreenShowing(shotFile("host-menu-open.png"), pump, menuShown)));
#if JUCE_WINDOWS
    repositionOwnTopLevelWindows();
#endif

    // Hovering the third row opens "ARPEGGIO" to the right, level with it; its first item is
    // program 17. The sub-menu's left edge: the first column right of the menu that it changed,
    // along the row below (which the pointer will not highlight).
    const int arpeggioRow = top + 2 * kMenuItemHeight + kMenuItemHeight / 2;
    const int belowRow = arpeggioRow + kMenuItemHeight;
    const auto subMenuLeft = [&](const juce::Image& image)
    {
        for (int x = right + 1; x < right + 100; ++x)
            if (image.getPixelAt(x, belowRow) != open.getPixelAt(x, belowRow))
                return x;
        return -1;
    };
    moveTo({name.x, arpeggioRow});
    const auto withSubMenu = vrxtest::grabScreenShowing(
        shotFile("host-menu-submenu.png"), pump,
        [&](const juce::Image& image) { return menuShown(image) && subMenuLeft(image) >= 0; });
    const int left = subMenuLeft(withSubMenu);
    ASSERT_GE(left, 0) << "no sub-menu right of the menu";

    // The pointer onto the sub-menu's first item, which then shows highlighted (a bright red band
    // across the item, left of its text), and only then the click.
    const auto highlighted = [&](const juce::Image& image)
    {
        const auto c = image.getPixelAt(left + kHighlightInset, arpeggioRow);
        return c.getRed() > 60 && c.getGreen() < 30;
    };
    moveTo({right + 60, arpeggioRow});
    ASSERT_TRUE(highlighted(vrxtest::grabScreenShowing(shotFile("host-menu-submenu.png"), pump, highlighted)))
        << "the sub-menu's first item is not highlighted under the pointer";
    click();
    EXPECT_TRUE(waitUntil([&] { return plugin->getCurrentProgram() == 17; }))
        << "program " << plugin->getCurrentProgram() << " where 17 was chosen";
}

#if !JUCE_WINDOWS
namespace
{
// The host window's own key handling, as a DAW's transport and undo keys.
struct HostKeys : juce::KeyListener
{
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        pressed.add(key);
        return true;
    }
    juce::Array<juce::KeyPress> pressed;
};

constexpr juce::Point<float> kBlankPanel{60.0f, 200.0f}; // the rack ear: no control
} // namespace

// The panel leaves the keyboard with the host: keys typed while the pointer rests on it, or after
// a click on it (on a key or on the bare panel), reach the host's window.
TEST_F(PanelInHost, KeysTypedAfterAClickOnThePanelReachTheHost)
{
    HostKeys host;
    window->setWantsKeyboardFocus(true);
    window->addKeyListener(&host);
    window->toFront(true);
    window->grabKeyboardFocus();
    ASSERT_TRUE(waitUntil([&] { return window->hasKeyboardFocus(true); }));

    const juce::KeyPress space(juce::KeyPress::spaceKey);
    struct Case
    {
        const char* what;
        juce::Point<float> at;
        bool click;
    };
    const Case cases[] = {
        {"the pointer resting on the panel", kBlankPanel, false},
        {"a click on a key", kKeyCentre[0], true},
        {"a click on the bare panel", kBlankPanel, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.pressed.clear();
        moveTo(screenAt(c.at));
        if (c.click)
            click();
        xdo({"key", "space"});
        EXPECT_TRUE(waitUntil([&] { return host.pressed.contains(space); }, 5000))
            << "the host's window got no key";
    }
    window->removeKeyListener(&host);
}
#endif
