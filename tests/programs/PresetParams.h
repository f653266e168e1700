// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Controls.h"
#include "engine/QuadEngine.h"
#include "processor/FactoryPresets.h"

#include <algorithm>
#include <cmath>

namespace programtest
{
// What the processor hands the engine after the parameters have clamped and snapped the values.
inline vrxt590::QuadParams toQuadParams(const FactoryPreset& p)
{
    using namespace vrxt590;
    // Both bounds are inclusive, so 0 and kKnobMax themselves pass unchanged and anything beyond
    // is pulled to the nearer end.
    auto knob = [](float v) { return std::clamp(v, 0.0f, kKnobMax); };
    vrxt590::QuadParams q;
    for (int u = 0; u < 2; ++u)
    {
        const auto& s = p.unit[u];
        auto& d = q.unit[u];
        for (int k = 0; k < 2; ++k)
        {
            d.in[k] = knob(s.in[k]);
            d.regen[k] = knob(s.regen[k]);
            // Clamps first, then rounds to the nearest grid step. With 10 steps per ms, 37.46
            // would become 374.6, then 375, then 37.5.
            d.delay[k] =
                std::round(std::clamp(s.delay[k], 0.0, kDelayMaxMs) * kDelayGridPerMs) / kDelayGridPerMs;
            d.pitch[k] = std::round(std::clamp(s.pitch[k], kPitchMin, kPitchMax) * kPitchGrid) / kPitchGrid;
        }
        d.speed = knob(s.speed);
        d.depth = knob(s.depth);
        d.output = knob(s.output);
        // The switch settings are copied as they stand, with no range check here.
        d.vco = s.vco;
        d.inMix = s.inMix;
        d.outMix = s.outMix;
        d.phase = s.phase;
    }
    q.routing = p.routing;
    q.link = p.link;
    q.dual = p.dual;
    return q;
}

} // namespace programtest
