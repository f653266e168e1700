#pragma once

#include <cstdint>

namespace vrxt590
{

// The memory, converter and read heads of every unit run on this fixed clock.
constexpr double kInternalRate = 40000.0;
constexpr double kSamplesPerMs = 40.0;

// 26.1192 s per channel: the longest delay plus room for the pitch head's drift and search.
constexpr int kMemoryLength = 1044768;
constexpr int kMaxDelaySamples = 1040000;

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
constexpr int64_t kMaxLoopRequest = 1039999;
constexpr int64_t kLockEndScanOffset = 1038600;

} // namespace vrxt590
