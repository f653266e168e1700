#pragma once

namespace vrxt590
{

// Splice lag (600 ... 1200, even) whose 128-point segment best matches the one at `position`:
// searched behind it (`backwards`) or ahead of it.
int findSpliceLag(const float* memory, double position, bool backwards);

} // namespace vrxt590
