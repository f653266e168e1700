#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VRXT590AudioProcessor;

// The front panel. For now it shows the panel photograph scaled to the window; the live
// controls (pointers, lamps, levers, displays) are drawn over it by the painting code to come.
class VRXT590Panel : public juce::Component
{
public:
    explicit VRXT590Panel(VRXT590AudioProcessor& p);

    void paint(juce::Graphics& g) override;

private:
    [[maybe_unused]] VRXT590AudioProcessor& processor;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590Panel)
};
