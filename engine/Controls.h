#pragma once

#include "engine/PortableMath.h"

#include <algorithm>
#include <cmath>

// The controls as every layer sees them: the host's parameter ranges and defaults, the keypad's
// limits, the engine's clamps and grids, and the feedback law. Plain C++, so the engine and the
// keypad machine include it as they are; values are in each parameter's own units.
namespace vrxt590
{

// The memory, converter and read heads of every unit run on this fixed clock; delays and loop
// points are counted in its samples.
constexpr double kInternalRate = 40000.0;
constexpr double kSamplesPerMs = kInternalRate / 1000.0;

// Delay: 0 to 26 s on the memory's grid, one internal sample (1/40 ms).
constexpr double kDelayMaxMs = 26000.0;
constexpr double kDelayGridPerMs = kSamplesPerMs;
constexpr double kDelayStepMs = 1.0 / kDelayGridPerMs;
constexpr double kDefaultDelayMs = 0.0;
// The longest delay in internal samples: the engine's clamp and the last loop point.
constexpr int kMaxDelaySamples = static_cast<int>(kDelayMaxMs * kSamplesPerMs);

// Pitch: a ratio from an octave down to an octave up, in thousandths.
constexpr double kPitchMin = 0.5;
constexpr double kPitchMax = 2.0;
constexpr double kPitchGrid = 1000.0;
constexpr double kPitchStep = 1.0 / kPitchGrid;
constexpr double kDefaultPitch = 1.0;

// Knobs (levels, feedback, VCO speed and depth): 0 to 10 in hundredths; 5 is unity for levels.
constexpr float kKnobMax = 10.0f;
constexpr float kKnobStep = 0.01f;
constexpr float kDefaultLevel = 5.0f; // input and output levels
constexpr float kDefaultRegen = 0.0f;
constexpr float kDefaultSpeed = 3.0f;
constexpr float kDefaultDepth = 0.0f;

// Routing of the four channels; the host's choice index.
enum Routing
{
    kRoutingPar = 0,
    kRoutingSeries = 1,
    kRoutingCross = 2,
    kRoutingPing = 3
};
constexpr int kLastRouting = kRoutingPing;
constexpr int kDefaultRouting = kRoutingPar;

// Switches that start on; every other switch starts off.
constexpr bool kDefaultLink = true;
constexpr bool kDefaultPower = true;

// Knob values outside 0 ... 10 (NaN included) act as the nearer end.
inline float clampKnob(float x)
{
    return x > 0.0f ? std::min(x, kKnobMax) : 0.0f;
}

// Loop gain of a feedback knob: 1.08 x (knob / 10)^1.3; above unity near the top, where an echo
// grows until the converter clips it.
constexpr float kMaxFeedback = 1.08f;
constexpr float kFeedbackCurve = 1.3f;
inline float feedbackLaw(float knob)
{
    return kMaxFeedback * portable::pow(clampKnob(knob) / kKnobMax, kFeedbackCurve);
}

} // namespace vrxt590
