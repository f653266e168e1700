#pragma once

#include "processor/ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

// The parameter IDs as strings, made from the parameter table.
namespace ids
{
// Every ID, in table order; the named IDs below are these same strings.
inline const auto all = []
{
    std::array<juce::String, vrxt590::params::kCount> list;
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = vrxt590::params::kTable[i].id;
    return list;
}();

// The IDs of the channels' or the units' settings of one kind, indexed by channel or unit with
// whichever integer type the caller counts in.
template <size_t N>
struct List
{
    std::array<const juce::String*, N> items;

    const juce::String& operator[](int i) const { return *items[(size_t) i]; }
    const juce::String& operator[](size_t i) const { return *items[i]; }
};

namespace detail
{
using vrxt590::params::rowOf;

template <auto Member>
List<4> perChannel()
{
    static_assert(rowOf<Member>(0, 0) >= 0 && rowOf<Member>(1, 1) >= 0, "a parameter per channel");
    List<4> list{};
    for (int c = 0; c < 4; ++c)
        list.items[(size_t) c] = &all[(size_t) rowOf<Member>(c / 2, c % 2)];
    return list;
}

template <auto Member>
List<2> perUnit()
{
    static_assert(rowOf<Member>(0) >= 0 && rowOf<Member>(1) >= 0, "a parameter per unit");
    return {{&all[(size_t) rowOf<Member>(0)], &all[(size_t) rowOf<Member>(1)]}};
}

template <auto Member>
const juce::String& global()
{
    static_assert(rowOf<Member>() >= 0, "a parameter of the engine");
    return all[(size_t) rowOf<Member>()];
}

using U = vrxt590::UnitParams;
using Q = vrxt590::QuadParams;
} // namespace detail

// Per-channel lists are indexed 0 = A ... 3 = D, per-unit lists 0 = A/B, 1 = C/D.
inline const auto in = detail::perChannel<&detail::U::in>(), regen = detail::perChannel<&detail::U::regen>(),
                  delay = detail::perChannel<&detail::U::delay>(),
                  pitch = detail::perChannel<&detail::U::pitch>(),
                  lock = detail::perChannel<&detail::U::lock>();
inline const auto speed = detail::perUnit<&detail::U::speed>(), depth = detail::perUnit<&detail::U::depth>(),
                  output = detail::perUnit<&detail::U::output>(), vco = detail::perUnit<&detail::U::vco>(),
                  phase = detail::perUnit<&detail::U::phase>(), inMix = detail::perUnit<&detail::U::inMix>(),
                  outMix = detail::perUnit<&detail::U::outMix>();
inline const juce::String& routing = detail::global<&detail::Q::routing>();
inline const juce::String& link = detail::global<&detail::Q::link>();
inline const juce::String& power = detail::global<&detail::Q::power>();
inline const juce::String& dual = detail::global<&detail::Q::dual>();
} // namespace ids
