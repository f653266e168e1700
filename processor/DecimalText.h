#pragma once

#include <charconv>
#include <cmath>
#include <string_view>

namespace vrxt590
{
// Reads `text` as a plain decimal number ("12", "-3.5", "+.25") and nothing else: the whole text
// must be the number, with no exponent, separator, unit, infinity or NaN. False otherwise.
// Framework-free: the plug-in's parameter texts and vrx-render's options read numbers with it.
inline bool parseDecimal(std::string_view text, double& value)
{
    const char* begin = text.data();
    const char* const end = begin + text.size();
    // from_chars takes no plus sign; one before the digits is allowed here.
    if (begin != end && *begin == '+' && begin + 1 != end && *(begin + 1) != '-')
        ++begin;
    double parsed = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, parsed, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
} // namespace vrxt590
