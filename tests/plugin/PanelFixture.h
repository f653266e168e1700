#pragma once

#include "ProcessorFixture.h"
#include "editor/Layout.h"
#include "editor/Panel.h"

#include <cmath>
#include <memory>

// A panel on a fresh processor, sized like the default window, driven by hand: its timer is
// stopped so each test decides when a refresh happens.
class PanelTest : public ProcessorTest
{
protected:
    std::unique_ptr<VRXT590Panel> panel;

    static int heightFor(int width)
    {
        return (int) std::lround(width * (double) vrxt590::layout::height / vrxt590::layout::width);
    }

    VRXT590Panel& makePanel(int width = 1046)
    {
        panel = std::make_unique<VRXT590Panel>(*processor);
        panel->stopTimer();
        panel->setSize(width, heightFor(width));
        return *panel;
    }

    // The panel as the software renderer paints it, at its current size: what it shows, or the
    // snapshot given.
    juce::Image render(const ViewState* shown = nullptr)
    {
        juce::Image image(juce::Image::RGB, panel->getWidth(), panel->getHeight(), true);
        juce::Graphics g(image);
        if (shown != nullptr)
            panel->paintView(g, *shown);
        else
            panel->paint(g);
        return image;
    }
};
