// Looking at the virtual display the way a person would: a plug-in window and a screenshot of
// the whole screen. Shared by the in-process and the hosted editor tests.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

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
#if JUCE_WINDOWS
    // A Windows program copies the desktop's pixels through GDI (under Wine they come from the X
    // server's screen).
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    juce::Image image(juce::Image::RGB, width, height, false);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const bool copied = bitmap != nullptr && SelectObject(memory, bitmap) != nullptr &&
                        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    if (copied)
    {
        GdiFlush();
        const juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto* px =
                    static_cast<const uint8_t*>(bits) + 4 * ((size_t) y * (size_t) width + (size_t) x);
                out.setPixelColour(x, y, juce::Colour(px[2], px[1], px[0]));
            }
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!copied)
        return {};
    file.deleteFile();
    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream(image, *stream);
    return image;
#else
    // The framework's process start succeeds even when `import` is missing or fails at once, so
    // only the grab's own exit status, and a file it wrote now, say that there is a screenshot.
    file.deleteFile();
    juce::ChildProcess grab;
    if (!grab.start(juce::StringArray{"import", "-window", "root", file.getFullPathName()}))
        return {};
    if (!grab.waitForProcessToFinish(20000))
    {
        grab.kill();
        return {};
    }
    if (grab.getExitCode() != 0)
        return {};
    return juce::ImageFileFormat::loadFrom(file);
#endif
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
