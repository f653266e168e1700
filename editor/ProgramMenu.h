// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/FactoryPresets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class VRXT590Panel;

// The menu window the panel last opened. The framework leaves a menu open when its target
// component is deleted, so the panel closes it on the way out.
struct OpenMenuGuard
{
    OpenMenuGuard() = default;
    OpenMenuGuard(const OpenMenuGuard&) = delete;
    OpenMenuGuard& operator=(const OpenMenuGuard&) = delete;
    ~OpenMenuGuard() { close(); }

    void close();

    juce::Component::SafePointer<juce::Component> window;
};

// "017 ARP MAJOR UP": the program number padded to three digits, then the name.
juce::String programItemText(int program, const juce::String& name);

// Program 0 at the top, then one sub-menu per run of equal categories. Item IDs are program + 1;
// the current program and the sub-menu holding it are ticked.
juce::PopupMenu buildProgramMenu(const std::vector<FactoryPreset>& programs, int current);

// The name window in panel pixels at the given scale, where the menu opens.
juce::Rectangle<int> programMenuArea(float scale);

// What happens when the menu closes with item ID `result` (0 when dismissed): the program is
// selected and the panel refreshed at once. Safe to call after the panel is gone.
std::function<void(int)> programChoiceHandler(VRXT590Panel& panel);
