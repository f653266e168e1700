#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

VRXT590AudioProcessorEditor::VRXT590AudioProcessorEditor(VRXT590AudioProcessor& p)
    : juce::AudioProcessorEditor(p), processor(p), panel(p)
{
    setLookAndFeel(&laf);
    addAndMakeVisible(panel);
    setResizable(true, true);
    setResizeLimits(kMinWidth, kMinHeight, kLayoutWidth, kLayoutHeight);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio(kAspectRatio);

    const int remembered = processor.editorWidth;
    if (remembered <= 0)
    {
        setSize(kDefaultWidth, kDefaultHeight);
    }
    else
    {
        const int width = juce::jlimit(kMinWidth, kLayoutWidth, remembered);
        setSize(width, (int) std::lround(width * (double) kLayoutHeight / (double) kLayoutWidth));
    }
    ready = true;
}

VRXT590AudioProcessorEditor::~VRXT590AudioProcessorEditor()
{
    // Nothing may refer to the look-and-feel once the member is gone.
    setLookAndFeel(nullptr);
}

void VRXT590AudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}

void VRXT590AudioProcessorEditor::resized()
{
    panel.setBounds(getLocalBounds());
    if (ready)
        processor.editorWidth = getWidth();
}
