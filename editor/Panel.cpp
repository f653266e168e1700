/*
 * Draws the panel photograph, loaded through JUCE's image cache, stretched over a black fill that
 * keeps the opaque component fully painted without an image.
 */
#include "editor/Panel.h"

#include "BinaryData.h"
#include "processor/PluginProcessor.h"

VRXT590Panel::VRXT590Panel(VRXT590AudioProcessor& p)
    : processor(p),
      background(juce::ImageCache::getFromMemory(BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize))
{
    setOpaque(true);
}

void VRXT590Panel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    if (background.isValid())
        g.drawImage(background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
