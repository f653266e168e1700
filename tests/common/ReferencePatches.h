// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine settings the reference renders pin and the benchmarks time, so that a figure in
// bench/README.md always means the patch whose output bits the tests hold.
#include "engine/QuadEngine.h"

namespace reference
{

// Every control at its default, the four channels at 125, 250, 375 and 500 ms.
inline vrxt590::QuadParams fourDelays()
{
    vrxt590::QuadParams p;
    p.unit[0].delay[0] = 125.0;
    p.unit[0].delay[1] = 250.0;
    p.unit[1].delay[0] = 375.0;
    p.unit[1].delay[1] = 500.0;
    return p;
}

// Four channels pitched, both VCOs, ping with feedback: the engine's most expensive patch.
inline vrxt590::QuadParams heavyPatch()
{
    vrxt590::QuadParams p = fourDelays();
    p.routing = vrxt590::kRoutingPing;
    const double ratios[4] = {1.5, 0.75, 2.0, 0.5};
    for (int c = 0; c < 4; ++c)
    {
        p.unit[c / 2].pitch[c % 2] = ratios[c];
        p.unit[c / 2].regen[c % 2] = 4.0f;
    }
    for (auto& u : p.unit)
    {
        u.vco = true;
        u.depth = 5.0f;
    }
    return p;
}

} // namespace reference
