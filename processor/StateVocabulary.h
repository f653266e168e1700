#pragma once

#include <string_view>

// The saved state's element and attribute names, which the writer (StatePersistence.cpp) and
// the reader (StateReader.cpp) both spell from here, and the document's version.
namespace vrxt590::stateNames
{
inline constexpr std::string_view kRoot = "VRXT590";    // also the parameter tree's type
inline constexpr std::string_view kVersion = "version"; // on the root
inline constexpr std::string_view kParam = "PARAM";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kStores = "STORES";
inline constexpr std::string_view kPreset = "preset";
inline constexpr std::string_view kUiWidth = "uiWidth";
inline constexpr std::string_view kKeypad = "K";
inline constexpr std::string_view kCurrent = "current";
inline constexpr std::string_view kMemory = "S";
inline constexpr std::string_view kDelayFirst = "dA";
inline constexpr std::string_view kDelaySecond = "dB";
inline constexpr std::string_view kPitchFirst = "pA";
inline constexpr std::string_view kPitchSecond = "pB";

// The version this build writes. A state without one is read as version 1; a newer version's
// parts this build does not know are dropped, as every unknown element and attribute is.
inline constexpr int kCurrentVersion = 1;
} // namespace vrxt590::stateNames
