// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryData.h"
#include "editor/Panel.h"
#include "processor/PluginProcessor.h"

namespace
{
constexpr int kRefreshIntervalMs = 16;

juce::Image loadImage(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

VRXT590Panel::VRXT590Panel(VRXT590AudioProcessor& p)
    : processor(p),
      background(loadImage(BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize)),
      litImage(loadImage(BinaryData::panel_lit_png, BinaryData::panel_lit_pngSize)),
      switchUpImage(loadImage(BinaryData::switch_up_png, BinaryData::switch_up_pngSize)),
      switchDownImage(loadImage(BinaryData::switch_down_png, BinaryData::switch_down_pngSize))
{
    setOpaque(true);
    for (int k = 0; k < vrxt590::layout::numKnobs; ++k)
        smoothedKnob[k] = processor.getParam(vrxt590::layout::knobId(k));
    view = gather();
    startTimer(kRefreshIntervalMs);
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
}

VRXT590Panel::~VRXT590Panel() = default;

void VRXT590Panel::timerCallback()
{
    // TODO: keypad ticks, knob glide, compare and repaint what changed.
}

ViewState VRXT590Panel::gather()
{
    ViewState r;
    for (int k = 0; k < vrxt590::layout::numKnobs; ++k)
        r.knobValue[k] = smoothedKnob[k];
    r.pressedKey = pressedKey;
    r.pressedNudge = pressedNudge;
    r.pressedArrow = pressedArrow;
    return r;
}
