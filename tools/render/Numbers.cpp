/*
 * Passes the text on as a std::string and returns vrxt590::parseDecimal's verdict unchanged.
 */
#include "Numbers.h"

#include "processor/DecimalText.h"

bool parseDecimal(const juce::String& text, double& value)
{
    const std::string s = text.toStdString();
    return vrxt590::parseDecimal(s, value);
}
