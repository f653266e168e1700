// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Panel.h"
#include "processor/PluginProcessor.h"

void VRXT590Panel::showProgramMenu() {}
