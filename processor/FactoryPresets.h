// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/QuadEngine.h"

#include <vector>

// One factory program: the engine's settings it stands for, each on its parameter's own scale
// (knobs 0 to 10 with 5 = unity for levels, delays in milliseconds, pitch as a ratio). Choosing it
// sets every parameter the table marks as part of a program from `settings`; lock-ins (off in
// every program) are released, and power is left as it is.
struct FactoryPreset
{
    const char* category;
    const char* name;
    vrxt590::QuadParams settings;
};

// The 201 factory programs in program-number order; built once, shared by every instance.
const std::vector<FactoryPreset>& factoryPresetTable();
