// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Controls.h"
#include "engine/QuadEngine.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace programtest
{
// What the processor hands the engine after the parameters have clamped the values and the block
// put delay and pitch on their grids.
inline vrxt590::QuadParams toQuadParams(const FactoryPreset& p)
{
    using namespace vrxt590;
    using params::Kind;
    auto clamped = [](Kind kind, double v)
    {
        if (const auto* range = params::floatKind(kind))
            v = std::clamp(v, (double) range->start, (double) range->end);
        return params::engineValue(kind, v);
    };
    vrxt590::QuadParams q;
    for (const auto& row : params::kTable)
        if (row.inPrograms)
            row.place.set(q, clamped(row.kind, row.place.get(p.settings)));
    return q;
}

} // namespace programtest
