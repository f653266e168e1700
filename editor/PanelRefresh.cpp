// SPDX-License-Identifier: GPL-3.0-or-later
#include "BinaryData.h"
#include "editor/DisplayText.h"
#include "editor/Panel.h"
#include "editor/RepaintAreas.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace L = vrxt590::layout;

namespace
{
constexpr int kRefreshIntervalMs = 16;
// While nothing on the panel changes (no glide, no lamp, no display, no host change) it is looked
// at less often: a change is then seen within this long, and the panel goes back to full rate.
constexpr int kIdleIntervalMs = 50;
constexpr double kQuietBeforeIdleMs = 500.0;
// A gap of 10 shrinks to 7.8, then to about 6.1, and drops below kGlideSnap after 32 ticks, about
// half a second at the full rate.
constexpr float kGlide = 0.22f;         // share of the remaining gap a knob closes per tick
// Ends the glide. Snapshots compare knobs exactly, so an endless creep would keep repainting and
// hold off the idle rate.
constexpr float kGlideSnap = 0.004f;    // closer than this, a knob jumps to its value
// After a peak of 1.0 followed by silence, the hold falls below kMeterTop on the 5th tick and
// below kMeterBottom on the 13th.
constexpr float kPeakHoldDecay = 0.85f; // per tick
constexpr float kMeterTop = 0.5f;       // about -6 dBFS
constexpr float kMeterMiddle = 0.25f;   // about -12 dBFS
constexpr float kMeterBottom = 0.125f;  // about -18 dBFS

juce::Image loadImage(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

float lit(bool on)
{
    return on ? 1.0f : 0.0f;
}
} // namespace

VRXT590Panel::VRXT590Panel(VRXT590AudioProcessor& p)
    : processor(p), background(loadImage(BinaryData::panel_bg_png, BinaryData::panel_bg_pngSize)),
      litImage(loadImage(BinaryData::panel_lit_png, BinaryData::panel_lit_pngSize)),
      switchUpImage(loadImage(BinaryData::switch_up_png, BinaryData::switch_up_pngSize)),
      switchDownImage(loadImage(BinaryData::switch_down_png, BinaryData::switch_down_pngSize))
{
    setOpaque(true);
    // Seeded before gather() copies it, so a new panel opens with its knobs at their values
    // instead of gliding there.
    for (int k = 0; k < L::numKnobs; ++k)
        smoothedKnob[k] = processor.getParam(L::knobId(k));
    view = gather();
    startTimer(kRefreshIntervalMs);
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
}

VRXT590Panel::~VRXT590Panel() = default;

// Advances the keypads, moves the knobs, then compares a new snapshot with the shown one to choose
// both the repaint areas and the timer rate. The program menu's handler also calls this directly,
// so the elapsed time is measured rather than taken to be one interval.
void VRXT590Panel::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    const double dt = now - lastTickMs;
    processor.tickKeypads(dt);
    lastTickMs = now;

    for (int k = 0; k < L::numKnobs; ++k)
    {
        const float target = processor.getParam(L::knobId(k));
        // A dragged knob takes its value at once and does not lag behind the mouse.
        if (k != dragKnob && std::abs(target - smoothedKnob[k]) >= kGlideSnap)
            smoothedKnob[k] += kGlide * (target - smoothedKnob[k]);
        else
            smoothedKnob[k] = target;
    }

    ViewState next = gather();
    const bool same = sameView(view, next);
    // A held key may start repeating, a held knob may move: neither is quiet.
    const bool held =
        pressedKey >= 0 || pressedNudge != 0 || pressedArrow != 0 || resetPressed || dragKnob >= 0;
    if (same && !held)
    {
        quietMs += dt;
        // The interval test keeps startTimer from restarting the countdown on every idle tick.
        if (quietMs >= kQuietBeforeIdleMs && getTimerInterval() != kIdleIntervalMs)
            startTimer(kIdleIntervalMs);
        return;
    }
    quietMs = 0.0;
    if (getTimerInterval() != kRefreshIntervalMs)
        startTimer(kRefreshIntervalMs);
    // Something is held but looks the same: the full rate stays on with nothing to paint.
    if (same)
        return;

    // Compares old with new, so it must run before `view` is replaced. repaint() only marks
    // regions; the painting comes later, when `view` already holds the new state.
    const auto areas = repaintAreas(view, next, scale());
    if (areas.whole)
    {
        repaint();
        ++repaintRequests;
    }
    else
    {
        for (const auto& area : areas.pixels)
            repaint(area);
        repaintRequests += (int) areas.pixels.size();
    }
    view = std::move(next);
}

// Builds the snapshot from parameters, keypads, meters and mouse state; whatever is not set stays
// dark or blank. Each call also decays the peak holds, so an extra call makes the meters fall
// faster.
ViewState VRXT590Panel::gather()
{
    ViewState r;
    for (int k = 0; k < L::numKnobs; ++k)
        r.knobValue[k] = smoothedKnob[k];

    auto on = [this](const juce::String& id) { return processor.getParam(id) > 0.5f; };
    const bool powerOn = on(ids::power);
    const bool dual = on(ids::dual);

    for (int u = 0; u < 2; ++u)
    {
        const auto& keypad = processor.getKeypad(u);
        // Unit 1 goes dark in dual mode, unit 0 only with the power off.
        const bool active = powerOn && (u == 0 || !dual);
        const int led = L::ledsPerUnit * u;

        for (int c = 0; c < 2; ++c)
        {
            float& hold = peakHold[2 * u + c];
            // Jumps up to a new peak at once and falls gradually, even while the unit is dark.
            hold = std::max(kPeakHoldDecay * hold, processor.getPeak(2 * u + c));
            // Three lamps per channel, highest threshold first: a hold of 0.3 leaves b dark and
            // lights b + 1 and b + 2.
            const int b = led + 3 * c;
            r.ledLevel[b] = lit(active && hold > kMeterTop);
            r.ledLevel[b + 1] = lit(active && hold > kMeterMiddle);
            r.ledLevel[b + 2] = lit(active && hold > kMeterBottom);
        }

        const bool vcoOn = on(ids::vco[u]);
        r.ledLevel[led + L::xtalLed] = lit(active && !vcoOn);
        r.ledLevel[led + L::vcoLed] = lit(active && vcoOn);
        r.ledLevel[led + L::vcoRateLed] = lit(active && vcoOn && processor.getVcoPhase(u) < 0.5f);

        if (active)
        {
            DisplayView& d = r.displays[u];
            fillDigits(d, displayText(keypad));
            fillIndicators(d, keypad);
            // Must follow fillIndicators, which sets these flags. sameView ignores the flags
            // themselves, so a change in them is noticed through the lamps.
            r.ledLevel[led + L::upLed] = lit(d.up);
            r.ledLevel[led + L::downLed] = lit(d.down);
            r.ledLevel[led + L::lampALed] = lit(d.lampA);
            r.ledLevel[led + L::lampALed + 1] = lit(d.lampB);
            r.ledLevel[led + L::lampALed + 2] = lit(d.lampC);
        }
    }

    for (int i = 0; i < L::numSwitches; ++i)
        if (const auto* id = L::switchId(i))
            r.switchDown[i] = on(*id) != L::switchUpWhenOn(i);
    // Follows the mouse press rather than a parameter, and comes after the loop so that it has the
    // last word.
    r.switchDown[L::resetSwitch] = resetPressed;

    const bool linkOn = on(ids::link);

    r.ledLevel[L::powerLed] = lit(powerOn);
    r.ledLevel[L::linkLed] = lit(powerOn && !dual && linkOn);
    if (powerOn)
    {
        // Rounded, then clamped so the lamp index below stays in range: 1.6 lights routing 2. Dual
        // mode shows routing 0 whatever the parameter says.
        const int routing = dual ? 0
                                 : juce::jlimit(0, vrxt590::kLastRouting,
                                                (int) std::lround(processor.getParam(ids::routing)));
        r.ledLevel[L::firstRoutingLed + routing] = 1.0f;
    }

    r.pressedKey = pressedKey;
    r.pressedNudge = pressedNudge;
    r.pressedArrow = pressedArrow;

    if (powerOn)
    {
        const int program = processor.getCurrentProgram();
        // Program 7 reads "007 " and its name in capitals; with the power off the text stays
        // empty.
        r.programName =
            juce::String(program).paddedLeft('0', 3) + " " + processor.getProgramName(program).toUpperCase();
    }
    return r;
}
