// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/ProgramMenu.h"
#include "editor/ViewState.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VRXT590AudioProcessor;

// The front panel: one component with no child controls. It polls the processor every 16 ms into
// a view snapshot (PanelRefresh.cpp), paints only that snapshot (PanelPaint.cpp) and turns mouse
// gestures on regions of the photograph into parameter, keypad and program changes
// (PanelInteraction.cpp, ProgramMenu.cpp).
class VRXT590Panel : public juce::Component, public juce::Timer
{
public:
    explicit VRXT590Panel(VRXT590AudioProcessor& p);
    ~VRXT590Panel() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // A fresh snapshot of what the panel should show. Not const: it advances the meter holds.
    ViewState gather();
    void showProgramMenu();

    void drawSegment(juce::Graphics& g, int unit, float x, int segment, juce::Colour colour,
                     float grow) const;
    void drawKeyPress(juce::Graphics& g, juce::Rectangle<float> r) const;
    // One delay display with its glow, shadow, segments and window bevel.
    void paintDisplay(juce::Graphics& g, int unit) const;

    // Layout units to component pixels.
    float scale() const { return (float) getWidth() / vrxt590::layout::width; }

    VRXT590AudioProcessor& processor;
    juce::Image background;
    juce::Image litImage;
    juce::Image switchUpImage;
    juce::Image switchDownImage;
    ViewState view;
    float smoothedKnob[vrxt590::layout::numKnobs] = {};
    float peakHold[4] = {};
    int dragKnob = -1;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;
    int pressedKey = -1;
    int pressedNudge = 0;
    int pressedArrow = 0;
    bool resetPressed = false;
    double lastTickMs = 0.0;
    OpenMenuGuard openMenu; // last so a menu left open is closed first

    // Repaint rectangles (or whole-panel repaints) the refresh has asked for; lets tests and
    // benchmarks see that an idle tick asks for nothing.
    int repaintRequests = 0;

    // The two photographs resampled to the size the panel covers on screen (component size times
    // the display scale), remade only when that size changes.
    struct ScaledPhotos
    {
        juce::Image background, lit;
        int width = 0, height = 0;
    };
    ScaledPhotos scaled;
    // Makes `scaled` fit a panel of width x height physical pixels.
    void updateScaledPhotos(int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590Panel)
};

// Bevelled frame of a recessed window (displays, program name).
void drawRecess(juce::Graphics& g, juce::Rectangle<float> r, float depth);
