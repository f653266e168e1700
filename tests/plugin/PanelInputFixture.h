#pragma once

#include "PanelFixture.h"
#include "editor/Layout.h"

namespace juce
{
// The framework's own message pump; the plug-in is built without modal loops, so the public
// runDispatchLoopUntil is not available here.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

// Lets the message loop deliver what is pending (window events, menu callbacks) for a while.
inline void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// Counts the host gestures of one parameter, as a host's automation recorder sees them.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter(juce::AudioProcessorParameter& p) : param(p) { param.addListener(this); }
    ~GestureCounter() override { param.removeListener(this); }

    void parameterValueChanged(int, float) override { ++changes; }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& param;
    int begins = 0, ends = 0, changes = 0;
};

// A panel at a chosen window width, fed synthetic mouse events in layout units.
class PanelInputTest : public PanelTest
{
protected:
    static constexpr int kDefaultWidth = 1046;

    void SetUp() override { makePanel(kDefaultWidth); }

    float scale() const { return (float) panel->getWidth() / vrxt590::layout::width; }

    // Pixels that span the same length on the photograph as `pixels` in the default window.
    float defaultPixels(float pixels) const
    {
        return pixels * scale() / (kDefaultWidth / vrxt590::layout::width);
    }

    juce::MouseEvent event(juce::Point<float> pixel, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pixel, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, panel.get(),
                                panel.get(), now, pixel, now, clicks, false);
    }

    juce::Point<float> pixelAt(float x, float y) const { return {x * scale(), y * scale()}; }

    void down(float x, float y, juce::ModifierKeys mods = {})
    {
        panel->mouseDown(event(pixelAt(x, y), mods));
    }
    void up(float x, float y) { panel->mouseUp(event(pixelAt(x, y))); }
    void click(float x, float y, juce::ModifierKeys mods = {})
    {
        down(x, y, mods);
        up(x, y);
    }
    void clickCentre(const vrxt590::layout::Box& b) { click(b.x + b.w / 2, b.y + b.h / 2); }

    void wheel(float x, float y, float deltaY, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails w{};
        w.deltaY = deltaY;
        panel->mouseWheelMove(event(pixelAt(x, y), mods), w);
    }

    void doubleClick(float x, float y)
    {
        click(x, y);
        down(x, y);
        panel->mouseUp(event(pixelAt(x, y), {}, 2));
        panel->mouseDoubleClick(event(pixelAt(x, y), {}, 2));
    }

    float value(const juce::String& id) const { return processor->getParam(id); }

};
