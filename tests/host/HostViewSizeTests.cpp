// The editor in a host that sizes the plug-in's view itself: IPlugView::onSize with sizes off the
// panel's ratio and past its limits, without asking checkSizeConstraint first, as some hosts do.
// The view is embedded the way such a host embeds it: its own window, frame and run loop.
#include "DirectController.h"
#include "common/ScreenGrab.h"
#include "editor/Layout.h"

#include <list>
#include <map>

using namespace Steinberg;

namespace
{
namespace L = vrxt590::layout;
constexpr double kRatio = (double) L::width / L::height;
// The resize grip sits in the window's bottom-right corner, over the dark fill when the panel is
// centred; comparisons leave that square out.
constexpr int kGripSize = 24;

// The host's window for the view: a plain top-level window in the host's grey.
struct HostWindow : juce::Component
{
    HostWindow(int width, int height)
    {
        setOpaque(true);
        setBounds(0, 0, width, height);
        addToDesktop(0);
        setVisible(true);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};

// The frame and run loop a Linux host hands the view: the plug-in's window events are served by
// this process's message loop, and a size the plug-in asks for is granted.
class Frame : public IPlugFrame, public Linux::IRunLoop
{
public:
    explicit Frame(HostWindow& w) : window(w) {}

    ~Frame()
    {
        for (const auto& entry : handlers)
            juce::LinuxEventLoop::unregisterFdCallback(entry.first);
    }

    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* r) override
    {
        if (view == nullptr || r == nullptr)
            return kInvalidArgument;
        window.setSize(r->getWidth(), r->getHeight());
        return view->onSize(r);
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;
        auto& list = handlers[fd];
        if (list.empty())
            juce::LinuxEventLoop::registerFdCallback(fd,
                                                     [this](int descriptor)
                                                     {
                                                         for (auto* h : handlers[descriptor])
                                                             h->onFDIsSet(descriptor);
                                                     });
        list.push_back(handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override
    {
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            it->second.remove(handler);
            if (it->second.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback(it->first);
                it = handlers.erase(it);
            }
            else
                ++it;
        }
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (handler == nullptr || ms == 0)
            return kInvalidArgument;
        timers.emplace_back(handler, (int) ms);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        timers.remove_if([handler](const TimerCaller& t) { return t.handler == handler; });
        return kResultTrue;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
        {
            *obj = static_cast<IPlugFrame*>(this);
            return kResultOk;
        }
        if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
        {
            *obj = static_cast<Linux::IRunLoop*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Owned by the test, which outlives the view.
    uint32 PLUGIN_API addRef() override { return 1000; }
    uint32 PLUGIN_API release() override { return 1000; }

private:
    struct TimerCaller : juce::Timer
    {
        TimerCaller(Linux::ITimerHandler* h, int ms) : handler(h) { startTimer(ms); }
        ~TimerCaller() override { stopTimer(); }
        void timerCallback() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };

    HostWindow& window;
    std::map<int, std::list<Linux::IEventHandler*>> handlers;
    std::list<TimerCaller> timers;
};

// The view of a second edit controller, driven directly.
class DirectView
{
public:
    explicit DirectView(juce::AudioPluginInstance& p) : controller(p)
    {
        view = controller->createView(Vst::ViewType::kEditor);
        if (view == nullptr)
            throw std::runtime_error("no view");
    }

    ~DirectView()
    {
        if (view != nullptr)
            view->release();
    }

    IPlugView* operator->() const { return view; }

private:
    DirectController controller;
    IPlugView* view = nullptr;
};

bool isDark(juce::Colour c)
{
    return c.getRed() < 12 && c.getGreen() < 12 && c.getBlue() < 12;
}

bool inGrip(const juce::Image& shot, int x, int y)
{
    return x >= shot.getWidth() - kGripSize && y >= shot.getHeight() - kGripSize;
}

// The smallest rectangle holding every pixel of the window that is not the dark fill.
juce::Rectangle<int> litBounds(const juce::Image& shot)
{
    int x0 = shot.getWidth(), y0 = shot.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (!inGrip(shot, x, y) && !isDark(shot.getPixelAt(x, y)))
            {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom(x0, y0, x1 + 1, y1 + 1);
}

// Pixels of `shot` inside `area` that differ visibly from the same pixel of `reference`, which
// shows the panel alone at that area's size. The window's grip square is left out.
int differingPixels(const juce::Image& shot, juce::Rectangle<int> area, const juce::Image& reference)
{
    int n = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            if (inGrip(shot, area.getX() + x, area.getY() + y) || inGrip(reference, x, y))
                continue;
            const auto a = shot.getPixelAt(area.getX() + x, area.getY() + y);
            const auto b = reference.getPixelAt(x, y);
            const int d = std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                    std::abs(a.getBlue() - b.getBlue())});
            n += d > 24 ? 1 : 0;
        }
    return n;
}

class EditorViewSizedByHost : public HostTest
{
protected:
    void SetUp() override
    {
        plugin = load();
        window = std::make_unique<HostWindow>(1046, 430);
        frame = std::make_unique<Frame>(*window);
        view = std::make_unique<DirectView>(*plugin);
        (*view)->setFrame(frame.get());
        ASSERT_EQ((*view)->attached(window->getPeer()->getNativeHandle(), kPlatformTypeX11EmbedWindowID),
                  kResultOk);
        pumpMessages(1000);
    }

    void TearDown() override
    {
        if (view != nullptr)
        {
            (*view)->removed();
            (*view)->setFrame(nullptr);
        }
        view.reset();
        frame.reset();
        window.reset();
        pumpMessages(200);
        plugin.reset();
    }

    // Sizes the host's window and the view, as a host does when its user drags the window edge.
    void resize(int width, int height)
    {
        window->setSize(width, height);
        ViewRect r(0, 0, width, height);
        ASSERT_EQ((*view)->onSize(&r), kResultTrue);
        pumpMessages(600);
    }

    // The host window's area of a screenshot of the display.
    juce::Image shot(const juce::String& name)
    {
        const auto file = juce::File(VRX_BINARY_DIR).getChildFile(name + ".png");
        const auto screen = vrxtest::grabScreen(file);
        if (!screen.isValid())
            return {};
        const auto area = window->getScreenBounds();
        if (!screen.getBounds().contains(area))
            throw std::runtime_error("the virtual display is smaller than the host window");
        return screen.getClippedImage(area).createCopy();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<Frame> frame;
    std::unique_ptr<DirectView> view;
};
} // namespace

TEST_F(EditorViewSizedByHost, HostImposedSizesShowThePanelWholeCentredAndAligned)
{
    const auto initial = shot("view-1046x430-initial");
    ASSERT_TRUE(initial.isValid());
    ASSERT_EQ(litBounds(initial), initial.getBounds()) << "the panel fills its own size";

    const struct
    {
        int width, height;
    } sizes[] = {{1800, 566}, {1200, 600}, {700, 300}, {2400, 975}, {1046, 430}};
    std::vector<std::pair<juce::Image, juce::Rectangle<int>>> shown;
    for (const auto& s : sizes)
    {
        SCOPED_TRACE(juce::String(s.width) + "x" + juce::String(s.height));
        resize(s.width, s.height);
        const auto image = shot("view-" + juce::String(s.width) + "x" + juce::String(s.height));
        ASSERT_EQ(image.getWidth(), s.width);
        const auto panel = litBounds(image);
        // The panel keeps its ratio, at the largest size that fits (never past its largest),
        // and is centred: nothing is stretched or cut off.
        const double fit = std::min({s.width / (double) L::width, s.height / (double) L::height, 1.0});
        EXPECT_NEAR(panel.getWidth(), L::width * fit, 1.5);
        EXPECT_NEAR(panel.getHeight(), L::height * fit, 1.5);
        EXPECT_NEAR((double) panel.getWidth() / panel.getHeight(), kRatio, 0.01);
        EXPECT_LE(std::abs(panel.getX() - (s.width - panel.getRight())), 1) << "centred across";
        EXPECT_LE(std::abs(panel.getY() - (s.height - panel.getBottom())), 1) << "centred down";
        shown.emplace_back(image, panel);
    }

    // Back at the first size, the panel is where it was: no offset is left over.
    EXPECT_LE(differingPixels(shown.back().first, initial.getBounds(), initial), 0);

    // Every pointer, lever, lamp and display falls on its photographed place: the panel as shown
    // in each off-ratio window equals the panel alone at that size.
    for (size_t i = 0; i + 1 < shown.size(); ++i)
    {
        const auto& [image, panel] = shown[i];
        SCOPED_TRACE(juce::String(image.getWidth()) + "x" + juce::String(image.getHeight()));
        resize(panel.getWidth(), panel.getHeight());
        const auto reference =
            shot("view-panel-" + juce::String(panel.getWidth()) + "x" + juce::String(panel.getHeight()));
        EXPECT_EQ(litBounds(reference), reference.getBounds());
        EXPECT_LE(differingPixels(image, panel, reference), 0);
    }
}

TEST_F(EditorViewSizedByHost, SizeConstraintKeepsTheRatioWithinThePanelsLimits)
{
    // What a host that asks first is told: the nearest size at the panel's ratio, within its
    // limits, which the panel then fills exactly.
    const ViewRect asked[] = {{0, 0, 1800, 566}, {0, 0, 700, 300}, {0, 0, 2400, 975}, {0, 0, 500, 150}};
    for (auto r : asked)
    {
        SCOPED_TRACE(juce::String(r.getWidth()) + "x" + juce::String(r.getHeight()));
        ASSERT_EQ((*view)->checkSizeConstraint(&r), kResultTrue);
        EXPECT_GE(r.getWidth(), 627);
        EXPECT_LE(r.getWidth(), 2092);
        EXPECT_GE(r.getHeight(), 258);
        EXPECT_LE(r.getHeight(), 860);
        EXPECT_LE(std::abs(r.getWidth() - std::lround(r.getHeight() * kRatio)), 1);
    }
}
