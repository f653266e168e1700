#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Layout.h"
#include "editor/Panel.h"

class VRXT590AudioProcessor;

// The editor window: a fixed-ratio, resizable frame whose width is remembered by the processor.
// The front panel that fills it is drawn by its child component.
class VRXT590AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    // The panel's full size: one pixel per layout unit, half the photographs' resolution.
    static constexpr int kLayoutWidth = (int) vrxt590::layout::width;
    static constexpr int kLayoutHeight = (int) vrxt590::layout::height;
    static constexpr double kAspectRatio = (double) vrxt590::layout::width / vrxt590::layout::height;
    static constexpr int kMinWidth = 627;
    static constexpr int kMinHeight = 258;
    static constexpr int kDefaultWidth = 1046;
    static constexpr int kDefaultHeight = 430;

    // Styles what the panel does not draw itself: the program menu, in the panel's seven-segment
    // look, and the resize grip (LookAndFeel.cpp).
    class LAF : public juce::LookAndFeel_V4
    {
    public:
        LAF();
        ~LAF() override;

        void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                               bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                               const juce::String& text, const juce::String& shortcutKeyText,
                               const juce::Drawable* icon, const juce::Colour* textColour) override;
        juce::Font getPopupMenuFont() override;
        void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                       int& idealWidth, int& idealHeight) override;
        void drawCornerResizer(juce::Graphics& g, int w, int h, bool isMouseOver,
                               bool isMouseDragging) override;

        juce::Typeface::Ptr typeface;
    };

    explicit VRXT590AudioProcessorEditor(VRXT590AudioProcessor& p);
    ~VRXT590AudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The panel's height at a width, keeping the photograph's ratio.
    static int heightForWidth(int width);
    // Where the panel sits in a window of any size a host imposes: the largest panel of the
    // photograph's ratio that fits, no larger than the largest panel, centred. The rest of the
    // window stays dark; nothing is stretched or cut off.
    static juce::Rectangle<int> panelBounds(int windowWidth, int windowHeight);

    // For tests: the panel that fills the window.
    VRXT590Panel& getPanel() { return panel; }

private:
    LAF laf;
    VRXT590AudioProcessor& pluginProcessor;
    VRXT590Panel panel;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590AudioProcessorEditor)
};
