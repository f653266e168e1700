#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/Panel.h"

class VRXT590AudioProcessor;

// The editor window: a fixed-ratio, resizable frame whose width is remembered by the processor.
// The front panel that fills it is drawn by its child component.
class VRXT590AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kLayoutWidth = 2092;
    static constexpr int kLayoutHeight = 860;
    static constexpr double kAspectRatio = 4184.0 / 1720.0;
    static constexpr int kMinWidth = 627;
    static constexpr int kMinHeight = 258;
    static constexpr int kDefaultWidth = 1046;
    static constexpr int kDefaultHeight = 430;

    explicit VRXT590AudioProcessorEditor(VRXT590AudioProcessor& p);
    ~VRXT590AudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    VRXT590AudioProcessor& processor;
    VRXT590Panel panel;
    bool ready = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590AudioProcessorEditor)
};
