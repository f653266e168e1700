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

    // Paints a given snapshot instead of the one on show; paint() paints the one on show.
    void paintView(juce::Graphics& g, const ViewState& shown);

    // Layout units to component pixels.
    float scale() const { return (float) getWidth() / vrxt590::layout::width; }

    // The two photographs resampled to the size the panel covers on screen (component size times
    // the display scale), remade only when that size changes.
    struct ScaledPhotos
    {
        juce::Image background, lit;
        int width = 0, height = 0;
    };
    // Makes the scaled photographs fit a panel of width x height physical pixels.
    void updateScaledPhotos(int width, int height);

    // Read-outs for tests and benchmarks. The state behind them changes only through the mouse
    // handlers and the timer, as on screen.
    const ViewState& getView() const { return view; }
    const juce::Image& getPhotograph() const { return background; }
    const ScaledPhotos& getScaledPhotos() const { return scaled; }
    int getHeldKnob() const { return dragKnob; }
    int getPressedKey() const { return pressedKey; }
    int getPressedNudge() const { return pressedNudge; }
    int getPressedArrow() const { return pressedArrow; }
    bool isResetPressed() const { return resetPressed; }
    float getPeakHold(int channel) const { return peakHold[channel & 3]; }
    // Repaint rectangles (or whole-panel repaints) the refresh has asked for; shows that an idle
    // tick asks for nothing.
    int getRepaintRequests() const { return repaintRequests; }

private:
    friend std::function<void(int)> programChoiceHandler(VRXT590Panel& panel);

    // The host's context menu for the knob or switch at `p` (layout units), where the host offers one.
    void showHostMenu(juce::Point<float> p);
    void drawSegment(juce::Graphics& g, int unit, float x, int segment, juce::Colour colour,
                     float grow) const;
    void drawKeyPress(juce::Graphics& g, juce::Rectangle<float> r) const;
    // One delay display with its glow, shadow, segments and window bevel.
    void paintDisplay(juce::Graphics& g, const DisplayView& display, int unit) const;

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
    double quietMs = 0.0; // how long the view has stayed the same
    int repaintRequests = 0;
    ScaledPhotos scaled;
    OpenMenuGuard openMenu; // last so a menu left open is closed first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VRXT590Panel)
};

// Bevelled frame of a recessed window (displays, program name).
void drawRecess(juce::Graphics& g, juce::Rectangle<float> r, float depth);
