// SPDX-License-Identifier: GPL-3.0-or-later
#include "keypad/Keypad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vrxs70
{
namespace
{

// Checks the static formatter that turns a number into display text, first through a table of
// values around its rounding and scaling boundaries, then with values that have no usable reading,
// so no keypad or host state is involved.
TEST(KeypadFormat, DisplayTexts)
{
    struct Case
    {
        double value;
        bool threeDecimals;
        const char* text;
    };
    // Without the flag, rounding comes before the choice of layout: 999.4 stays "999", but 999.5
    // would round to 1000 and so moves to "1.000". In the same way 9999.5 gives up a decimal and
    // becomes "10.00".
    const Case cases[] = {
        {0.0, false, "0"},
        {250.0, false, "250"},
        {999.4, false, "999"},
        {999.5, false, "1.000"},
        {1500.0, false, "1.500"},
        {1234.5678, false, "1.235"},
        {9999.4, false, "9.999"},
        {9999.5, false, "10.00"},
        {12345.0, false, "12.35"},
        {26000.0, false, "26.00"},
        {0.4, false, "0"},
        {-3.0, false, "0"},
        {1.0, true, "1.000"},
        {0.5, true, "0.500"},
        {2.0, true, "2.000"},
        {static_cast<double>(0.999f), true, "0.999"},
        {static_cast<double>(1.001f), true, "1.001"},
        {static_cast<double>(100.025f), false, "100"},
        {40000 / 40.0, false, "1.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keypad::formatNumber(c.value, c.threeDecimals), c.text) << c.value;
}

TEST(KeypadFormat, NonFiniteValuesGiveDigitsOnly)
{
    // 1.0e300 is finite but must still print without an exponent. Which digits appear is left
    // open.
    for (const double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1.0e300})
    {
        for (const bool three : {false, true})
        {
            const std::string text = Keypad::formatNumber(v, three);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace vrxs70
