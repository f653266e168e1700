#include "ProcessorFixture.h"
#include "common/HostileStates.h"

#include "processor/StateScreen.h"

namespace hs = hostileStates;
using vrxt590::screenStateText;
using vrxt590::StateText;
using Limits = vrxt590::StateTextLimits;

// Each class of hostile document is refused by the rule meant for it, and the largest
// documents within every limit are still read.
TEST(StateScreen, EachHostileClassMeetsItsOwnRule)
{
    for (const auto& c : hs::kCases)
        EXPECT_EQ(screenStateText(c.make()), c.verdict) << c.name;
}

TEST(StateScreen, LimitsAreExactAndLegalMarkupPasses)
{
    auto element = [](int attributes, const std::string& value)
    {
        std::string tag = "<X";
        for (int k = 0; k < attributes; ++k)
            tag += " a" + std::to_string(k) + "=\"" + value + "\"";
        return hs::ours(tag + "/>");
    };
    const struct
    {
        std::string text;
        StateText verdict;
    } cases[] = {
        {element(Limits::maxAttributes, "1"), StateText::accepted},
        {element(Limits::maxAttributes + 1, "1"), StateText::tooManyAttributes},
        {element(1, hs::repeat("&lt;", Limits::maxReferencesPerValue)), StateText::accepted},
        {element(1, hs::repeat("&lt;", Limits::maxReferencesPerValue + 1)), StateText::tooManyReferences},
        {hs::repeat("<V>", Limits::maxDepth) + "<V/>", StateText::accepted},
        {hs::repeat("<V>", Limits::maxDepth + 1), StateText::tooDeep},
        {hs::ours(hs::repeat("<E/>", Limits::maxElements - 2)), StateText::accepted},
        {hs::ours(hs::repeat("<E/>", Limits::maxElements - 1)), StateText::tooManyElements},
        {hs::oursPaddedTo("", Limits::maxBytes), StateText::accepted},
        // What the framework's writer and other tools may put in: comments, CDATA, the five
        // predefined references in any case, numeric references, single quotes, a comment and an
        // instruction before the root.
        {"<!-- saved --><?tool x?><VRXT590 a='1' b=\"&AMP;&lt;&Gt;&quot;&apos;&#10;&#x1F600;\">"
         "<![CDATA[ <!DOCTYPE x> ]]>text &amp; &#65;<!-- </VRXT590> --></VRXT590>",
         StateText::accepted},
        // References the framework would look up in a declaration or read past their end.
        {element(1, "&#0;"), StateText::unknownReference},
        {element(1, "&#xD800;"), StateText::unknownReference},
        {element(1, "&#x110000;"), StateText::unknownReference},
        {element(1, "&#;"), StateText::unknownReference},
        {element(1, "&#x"), StateText::unknownReference},
        {element(1, "&#12a;"), StateText::unknownReference},
        {element(1, "&#1234567890123;"), StateText::unknownReference},
        {element(1, "&amp"), StateText::unknownReference},
        {hs::ours("text &nbsp; more"), StateText::unknownReference},
        {hs::ours("<!ELEMENT X ANY>"), StateText::declaration},
        {"<!doctype VRXT590><VRXT590/>", StateText::declaration},
        {hs::ours("<X a=\"1\" <!-- inside a tag --> />"), StateText::malformedTag},
        {hs::ours("<X a=1/>"), StateText::malformedTag},
        {hs::ours("<X a=\"1"), StateText::malformedTag},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screenStateText(c.text), c.verdict) << c.text.substr(0, 160);
}

// Through the processor: a refused block changes nothing; an accepted one at the limits is read.
TEST_F(ProcessorTest, RefusedHostileStatesChangeNothing)
{
    processor->setParam("delayA", 321.5f);
    juce::MemoryBlock before;
    processor->getStateInformation(before);
    for (const auto& c : hs::kCases)
    {
        SCOPED_TRACE(c.name);
        const auto block = hs::wrap(c.make());
        processor->setStateInformation(block.data(), (int) block.size());
        juce::MemoryBlock after;
        processor->getStateInformation(after);
        if (c.verdict == StateText::accepted)
        {
            EXPECT_FLOAT_EQ(processor->getParam("delayA"), 1234.0f);
            processor->setStateInformation(before.getData(), (int) before.getSize());
        }
        else
            EXPECT_EQ(after, before);
    }
}
