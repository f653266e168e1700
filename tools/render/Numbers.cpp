#include "Numbers.h"

#include <charconv>
#include <cmath>

bool parseDecimal(const juce::String& text, double& value)
{
    const std::string s = text.toStdString();
    const char* begin = s.data();
    const char* const end = begin + s.size();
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
