#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

VRXT590AudioProcessorEditor::VRXT590AudioProcessorEditor(VRXT590AudioProcessor& p)
    : juce::AudioProcessorEditor(p), pluginProcessor(p), panel(p)
{
    setLookAndFeel(&laf);
    addAndMakeVisible(panel);
    setResizable(true, true);
    setResizeLimits(kMinWidth, kMinHeight, kLayoutWidth, kLayoutHeight);
    if (auto* c = getConstrainer())
        c->setFixedAspectRatio(kAspectRatio);

    const int remembered = pluginProcessor.getEditorWidth();
    if (remembered <= 0)
    {
        setSize(kDefaultWidth, kDefaultHeight);
    }
    else
    {
        const int width = juce::jlimit(kMinWidth, kLayoutWidth, remembered);
        setSize(width, heightForWidth(width));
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

int VRXT590AudioProcessorEditor::heightForWidth(int width)
{
    return (int) std::lround(width * (double) kLayoutHeight / (double) kLayoutWidth);
}

juce::Rectangle<int> VRXT590AudioProcessorEditor::panelBounds(int windowWidth, int windowHeight)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return {};
    // Start from the width whose exact height is half a pixel over the window's, then step down
    // until the rounded height fits: a window already at the ratio is filled exactly.
    const auto byHeight = (int) std::floor((windowHeight + 0.5) * kLayoutWidth / kLayoutHeight);
    int width = std::min({windowWidth, kLayoutWidth, byHeight});
    while (width > 1 && heightForWidth(width) > windowHeight)
        --width;
    const int height = std::min(windowHeight, heightForWidth(width));
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void VRXT590AudioProcessorEditor::resized()
{
    // A host may size the window off the panel's ratio or past its limits without asking; the
    // panel then keeps its ratio, centred on the dark window.
    const auto area = panelBounds(getWidth(), getHeight());
    panel.setBounds(area);
    // The width shown is what the next editor opens at.
    if (ready && !area.isEmpty())
        pluginProcessor.setEditorWidth(area.getWidth());
}

// The processor's editor is built here, beside it, so that the processor's own sources need none
// of the editor's headers.
juce::AudioProcessorEditor* VRXT590AudioProcessor::createEditor()
{
    return new VRXT590AudioProcessorEditor(*this);
}
