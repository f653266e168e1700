#pragma once

#include "engine/Controls.h"

#include <cstdint>

namespace vrxt590
{

// 26.1192 s per channel: the longest delay plus room for the pitch head's drift and search.
constexpr int kMemoryLength = kMaxDelaySamples + 4768;

constexpr int kDelayFadeLength = 64;
constexpr int kSpliceLength = 256;

constexpr double kDriftMin = 320.0;
constexpr double kDriftMax = 1520.0;
constexpr double kDriftStart = 920.0;

constexpr int kSpliceLagMin = 600;
constexpr int kSpliceLagMax = 1200;
constexpr int kSpliceLagStep = 2;
constexpr int kSplicePoints = 128;

constexpr double kUnitSmoothingSeconds = 0.02;

// Lock-in.
constexpr int kReleaseLength = 64;
constexpr int kZeroCrossingSearch = 1199;
constexpr int64_t kMaxLoopRequest = kMaxDelaySamples - 1;
// A lock's first loop end: the zero crossing found from 1400 samples before the newest sample.
constexpr int64_t kLockEndScanOffset = kMaxDelaySamples - 1400;

} // namespace vrxt590
