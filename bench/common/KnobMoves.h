// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/QuadEngine.h"

// What a player has done by the time a figure is taken: nothing since the host prepared the
// plug-in, or moved two knobs while it played and moved them back (channel A's input, then the
// A/B output, a tenth of a second each, from a tenth of a second into the warm-up), as a hand, an
// automation lane or a program change does.
namespace benchknobs
{
enum class Played
{
    freshlyPrepared,
    knobsMoved,
};

// The settings of warm-up block `block` (of `blockSize` samples at `rate`) for `patch`.
inline vrxt590::QuadParams duringWarmUp(const vrxt590::QuadParams& patch, Played played, int block,
                                        double rate, int blockSize)
{
    auto p = patch;
    const int tenth = (int) (0.1 * rate / blockSize);
    if (played == Played::knobsMoved && block >= tenth && block < 2 * tenth)
        p.unit[0].in[0] += 1.5f;
    if (played == Played::knobsMoved && block >= 2 * tenth && block < 3 * tenth)
        p.unit[0].output -= 1.5f;
    return p;
}
} // namespace benchknobs
