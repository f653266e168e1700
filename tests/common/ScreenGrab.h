// Looking at the virtual display the way a person would: a plug-in window and a screenshot of
// the whole screen. Shared by the in-process and the hosted editor tests.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrxtest
{
// A top-level window holding an editor, as a DAW's plug-in window does.
struct EditorWindow : juce::DocumentWindow
{
    explicit EditorWindow(juce::Component* editor)
        : juce::DocumentWindow("VRX T590", juce::Colours::darkgrey, 0)
    {
        setUsingNativeTitleBar(false);
        setContentNonOwned(editor, true);
        setTopLeftPosition(0, 0);
        setVisible(true);
    }
};

// Grabs the screen of the virtual display into `file` and loads it back.
inline juce::Image grabScreen(const juce::File& file)
{
    juce::ChildProcess grab;
    if (!grab.start(juce::StringArray{"import", "-window", "root", file.getFullPathName()}))
        return {};
    grab.waitForProcessToFinish(20000);
    return juce::ImageFileFormat::loadFrom(file);
}

// Screenshots until `shows` accepts one or `timeoutMs` has passed, running the message loop with
// `pump(ms)` between tries: a window draws what changed asynchronously, and later on a busy
// machine. Returns the last screenshot; the caller still asserts on it.
template <typename Pump, typename Shows>
juce::Image grabScreenShowing(const juce::File& file, Pump&& pump, Shows&& shows, int timeoutMs = 15000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        auto image = grabScreen(file);
        if (!image.isValid() || shows(image) || juce::Time::getMillisecondCounter() > end)
            return image;
        pump(200);
    }
}
} // namespace vrxtest
