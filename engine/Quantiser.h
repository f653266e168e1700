#pragma once

namespace vrxt590
{

// The unit's 12-bit converter with four-step gain ranging: the only place the signal clips.
// A NaN is stored as 0 so it can never enter (and be replayed from) a delay memory.
float quantise(float v);

} // namespace vrxt590
