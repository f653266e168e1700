// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// Settings of one dual-channel unit inside a factory program, each on its parameter's own scale:
// knobs 0 to 10 (5 = unity for levels), delays in milliseconds, pitch as a ratio.
struct FactoryPresetUnit
{
    float in[2];     // input level of the unit's first and second channel
    float regen[2];  // feedback of the first and second channel
    float speed;     // VCO speed
    float depth;     // VCO depth
    float output;    // unit output level
    bool vco;        // clock from the VCO instead of the crystal
    bool inMix;      // In Sep/Mix
    bool outMix;     // Out Sep/Mix
    bool phase;      // invert the first channel's output
    double delay[2]; // ms
    double pitch[2]; // ratio
};

// One factory program. Lock-in and power are not part of a program.
struct FactoryPreset
{
    const char* category;
    const char* name;
    FactoryPresetUnit unit[2]; // [0] = channels A/B, [1] = channels C/D
    int routing;               // 0 "par", 1 "series", 2 "cross", 3 "ping"
    bool link;
    bool dual;
};

// The 201 factory programs in program-number order; built once, shared by every instance.
const std::vector<FactoryPreset>& factoryPresetTable();
