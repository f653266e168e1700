#pragma once

#include "engine/Controls.h"
#include "engine/QuadEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <type_traits>

// The host's parameters, one row each, in the order the host lists them. The layout, the block
// snapshot, the programs, the panel's maps, the benchmarks and the tests all read this table, so a
// new parameter is a new row here and a new field in the engine's record. A parameter's default is
// its field's initial value in QuadParams, so the host's defaults are the engine's resting values.
namespace vrxt590::params
{

// What a parameter looks like to the host; each kind has one range, grid, label and text.
enum class Kind
{
    kLevel,  // knob 0 to 10 in hundredths, text with one decimal
    kSwitch, // on or off: the framework's on/off parameter
    kDelay,  // milliseconds on the memory's grid, skewed so that 500 ms sits mid-travel
    kPitch,  // ratio from an octave down to an octave up, in thousandths
    kRouting // choice of the four routings
};

// Range, step and skew of a float kind (the framework's normalisable range), its label and how
// many decimals its text shows.
struct FloatKind
{
    float start, end, step, skew;
    const char* label;
    int decimals;
};

// Puts 500 ms at the middle of the normalised range of 0 to 26000 ms: log 0.5 / log(500 / 26000),
// kept as the literal the host has always mapped with (the framework's own float arithmetic gives
// a neighbouring value). A new delay range needs a new skew.
constexpr float kDelaySkew = 0.17542506f;
static_assert(kDelayMaxMs == 26000.0, "the skew belongs to the 26000 ms range");

constexpr FloatKind kLevelKind{0.0f, kKnobMax, kKnobStep, 1.0f, "", 1};
constexpr FloatKind kDelayKind{0.0f, (float) kDelayMaxMs, (float) kDelayStepMs, kDelaySkew, "ms", 3};
constexpr FloatKind kPitchKind{(float) kPitchMin, (float) kPitchMax, (float) kPitchStep, 1.0f, "", 3};

constexpr const FloatKind* floatKind(Kind kind)
{
    switch (kind)
    {
    case Kind::kLevel:
        return &kLevelKind;
    case Kind::kDelay:
        return &kDelayKind;
    case Kind::kPitch:
        return &kPitchKind;
    case Kind::kSwitch:
    case Kind::kRouting:
        break;
    }
    return nullptr;
}

// The routing choice's entries, by index.
constexpr const char* kRoutingNames[kLastRouting + 1]{"par", "series", "cross", "ping"};

// The engine's value of a raw parameter value, as every block reads it: switches on above 0.5,
// delay and pitch exactly on their grids (in double, so a float like 123.449997 arrives as
// 4938 / 40), routing rounded and clamped to a choice.
inline double engineValue(Kind kind, double raw)
{
    switch (kind)
    {
    case Kind::kSwitch:
        return raw > 0.5 ? 1.0 : 0.0;
    case Kind::kDelay:
        return std::round(raw * kDelayGridPerMs) / kDelayGridPerMs;
    case Kind::kPitch:
        return std::round(raw * kPitchGrid) / kPitchGrid;
    case Kind::kRouting:
        return (double) std::clamp((int) std::lround(raw), 0, kLastRouting);
    case Kind::kLevel:
        break;
    }
    return raw;
}

constexpr int kGlobal = -1; // a setting of the whole engine, not of one unit
constexpr int kWhole = -1;  // a member that is one value, not one per channel

// Stands for a member of the engine's records, so that places can be compared.
template <auto Member>
inline constexpr char fieldTag = 0;

// Where a parameter's value goes in QuadParams: a member of the engine's record or of one unit's,
// and for the per-channel members the channel within the unit.
struct Place
{
    const void* field; // fieldTag of the member
    int unit;          // 0 or 1, or kGlobal
    int element;       // 0 or 1, or kWhole
    double (*get)(const QuadParams&);
    void (*set)(QuadParams&, double);

    constexpr bool is(const void* f, int u, int e) const { return field == f && unit == u && element == e; }
};

template <auto Member, int Unit, int Element>
struct Access
{
    template <typename Q>
    static auto& in(Q& q)
    {
        if constexpr (Unit == kGlobal)
            return q.*Member;
        else if constexpr (Element == kWhole)
            return q.unit[Unit].*Member;
        else
            return (q.unit[Unit].*Member)[Element];
    }
    static double get(const QuadParams& q) { return static_cast<double>(in(q)); }
    static void set(QuadParams& q, double v)
    {
        auto& field = in(q);
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    }
};

// at<&UnitParams::in, 0, 1>: the second channel's input level of unit 0; at<&UnitParams::speed, 1>:
// unit 1's VCO speed; at<&QuadParams::routing>: the engine's routing.
template <auto Member, int Unit = kGlobal, int Element = kWhole>
inline constexpr Place at{&fieldTag<Member>, Unit, Element, &Access<Member, Unit, Element>::get,
                          &Access<Member, Unit, Element>::set};

struct Param
{
    const char* id;
    const char* name;
    Kind kind;
    Place place;
    bool inPrograms = true; // false: choosing a program leaves it as it is
};

using U = UnitParams;
using Q = QuadParams;

// clang-format off
inline constexpr Param kTable[] = {
    {"inA",     "Ch.A Input",              Kind::kLevel,   at<&U::in, 0, 0>},
    {"inB",     "Ch.B Input",              Kind::kLevel,   at<&U::in, 0, 1>},
    {"inC",     "Ch.C Input",              Kind::kLevel,   at<&U::in, 1, 0>},
    {"inD",     "Ch.D Input",              Kind::kLevel,   at<&U::in, 1, 1>},
    {"regenA",  "Ch.A Feedback",           Kind::kLevel,   at<&U::regen, 0, 0>},
    {"regenB",  "Ch.B Feedback",           Kind::kLevel,   at<&U::regen, 0, 1>},
    {"regenC",  "Ch.C Feedback",           Kind::kLevel,   at<&U::regen, 1, 0>},
    {"regenD",  "Ch.D Feedback",           Kind::kLevel,   at<&U::regen, 1, 1>},
    {"speed1",  "VCO Speed (A/B)",         Kind::kLevel,   at<&U::speed, 0>},
    {"depth1",  "VCO Depth (A/B)",         Kind::kLevel,   at<&U::depth, 0>},
    {"output1", "Output (A/B)",            Kind::kLevel,   at<&U::output, 0>},
    {"vco1",    "Xtal/VCO (A/B)",          Kind::kSwitch,  at<&U::vco, 0>},
    {"phase1",  "Ch.A Phase Invert",       Kind::kSwitch,  at<&U::phase, 0>},
    {"inMix1",  "In Sep/Mix (A/B)",        Kind::kSwitch,  at<&U::inMix, 0>},
    {"outMix1", "Out Sep/Mix (A/B)",       Kind::kSwitch,  at<&U::outMix, 0>},
    {"speed2",  "VCO Speed (C/D)",         Kind::kLevel,   at<&U::speed, 1>},
    {"depth2",  "VCO Depth (C/D)",         Kind::kLevel,   at<&U::depth, 1>},
    {"output2", "Output (C/D)",            Kind::kLevel,   at<&U::output, 1>},
    {"vco2",    "Xtal/VCO (C/D)",          Kind::kSwitch,  at<&U::vco, 1>},
    {"phase2",  "Ch.C Phase Invert",       Kind::kSwitch,  at<&U::phase, 1>},
    {"inMix2",  "In Sep/Mix (C/D)",        Kind::kSwitch,  at<&U::inMix, 1>},
    {"outMix2", "Out Sep/Mix (C/D)",       Kind::kSwitch,  at<&U::outMix, 1>},
    // A program releases every lock: its record leaves them off.
    {"lockA",   "Ch.A Lock In",            Kind::kSwitch,  at<&U::lock, 0, 0>},
    {"lockB",   "Ch.B Lock In",            Kind::kSwitch,  at<&U::lock, 0, 1>},
    {"lockC",   "Ch.C Lock In",            Kind::kSwitch,  at<&U::lock, 1, 0>},
    {"lockD",   "Ch.D Lock In",            Kind::kSwitch,  at<&U::lock, 1, 1>},
    {"delayA",  "Ch.A Delay",              Kind::kDelay,   at<&U::delay, 0, 0>},
    {"delayB",  "Ch.B Delay",              Kind::kDelay,   at<&U::delay, 0, 1>},
    {"delayC",  "Ch.C Delay",              Kind::kDelay,   at<&U::delay, 1, 0>},
    {"delayD",  "Ch.D Delay",              Kind::kDelay,   at<&U::delay, 1, 1>},
    {"pitchA",  "Ch.A Pitch Ratio",        Kind::kPitch,   at<&U::pitch, 0, 0>},
    {"pitchB",  "Ch.B Pitch Ratio",        Kind::kPitch,   at<&U::pitch, 0, 1>},
    {"pitchC",  "Ch.C Pitch Ratio",        Kind::kPitch,   at<&U::pitch, 1, 0>},
    {"pitchD",  "Ch.D Pitch Ratio",        Kind::kPitch,   at<&U::pitch, 1, 1>},
    {"routing", "Routing",                 Kind::kRouting, at<&Q::routing>},
    {"link",    "VCO Link (sync)",         Kind::kSwitch,  at<&Q::link>},
    {"power",   "Power",                   Kind::kSwitch,  at<&Q::power>, false},
    {"dual",    "Quad/Dual (single rack)", Kind::kSwitch,  at<&Q::dual>},
};
// clang-format on

constexpr int kCount = (int) std::size(kTable);

// The row whose value goes to `place`'s member, unit and element; -1 if none.
template <auto Member>
constexpr int rowOf(int unit = kGlobal, int element = kWhole)
{
    for (int i = 0; i < kCount; ++i)
        if (kTable[i].place.is(&fieldTag<Member>, unit, element))
            return i;
    return -1;
}

// A parameter's default: its member's value in a record at rest.
inline double defaultOf(const Param& p)
{
    return p.place.get(QuadParams{});
}

} // namespace vrxt590::params
