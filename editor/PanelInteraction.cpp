// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Panel.h"
#include "processor/PluginProcessor.h"

void VRXT590Panel::mouseDown(const juce::MouseEvent&) {}
void VRXT590Panel::mouseDrag(const juce::MouseEvent&) {}
void VRXT590Panel::mouseUp(const juce::MouseEvent&) {}
void VRXT590Panel::mouseDoubleClick(const juce::MouseEvent&) {}
void VRXT590Panel::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
