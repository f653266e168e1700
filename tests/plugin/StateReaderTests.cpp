/*
 * Checks how saved state is read, from the inside out: XML text through readStateText, the binary
 * block through readStateBlock, and whole states through the processor. Reading either refuses a
 * document with a reason or yields plain fields, with missing and malformed numbers kept apart.
 * The processor then turns those fields into valid settings, clamping where needed. The last two
 * tests compare complete saved blocks, which shows both that a refusal leaves no trace and that a
 * save loads into a new instance unchanged.
 */
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "common/HostileStates.h"

#include "processor/StateReader.h"

#include <cmath>

namespace hs = hostileStates;
using vrxt590::readStateBlock;
using vrxt590::readStateText;
using vrxt590::StateRefusal;
using Limits = vrxt590::StateLimits;

// Each class of hostile document meets the rule meant for it, and the largest documents within
// every limit are still read.
TEST(StateReader, EachHostileClassMeetsItsOwnRule)
{
    for (const auto& c : hs::kCases)
    {
        // The offset in the message shows where the reader stopped, which helps when a document
        // trips an earlier rule than the one it was built for.
        const auto read = readStateText(c.make());
        EXPECT_EQ(read.refusal, c.verdict)
            << c.name << ": " << vrxt590::describe(read.refusal) << " at " << read.offset;
    }
}

// Each row pairs a text with the one verdict expected for it, so a text that breaks several rules
// also fixes which one is reported. Too many nested V tags give tooDeep although their end tags
// are missing as well, while a root that is merely left open gives noRoot. After a complete root,
// a second element is afterRoot but a stray letter is text.
TEST(StateReader, TakesOurFormAndRefusesEverythingElse)
{
    // The limit rows count the surrounding markup too. The root takes one level of depth, so
    // maxDepth - 1 nested V elements just fit. For elements, maxElements - 2 is the largest
    // filling that passes inside hs::ours. Named references are limited to the five of XML and are
    // case-sensitive, which is why &AMP; is refused where &amp; passes.
    const struct
    {
        std::string text;
        StateRefusal verdict;
    } cases[] = {
        // What our writer and hand-edited copies of it hold.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VRXT590><PARAM id=\"inA\" value=\"5.0\"/></VRXT590>",
         StateRefusal::none},
        {"<VRXT590/>", StateRefusal::none},
        {"\n<VRXT590 a='1' b=\"&AMP;\" >\n  <PARAM\tid = 'inA' />\n</VRXT590 >\n", StateRefusal::reference},
        {"<VRXT590 a='1' b=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x1F600;\">\n <X y=\"\xc3\xa9\"/></VRXT590>",
         StateRefusal::none},
        // Exactly at each limit, and one past it.
        {hs::ours("<X" + hs::manyAttributes(Limits::maxAttributes) + "/>"), StateRefusal::none},
        {hs::ours("<X" + hs::manyAttributes(Limits::maxAttributes + 1) + "/>"),
         StateRefusal::tooManyAttributes},
        {"<VRXT590>" + hs::repeat("<V>", Limits::maxDepth - 1) + hs::repeat("</V>", Limits::maxDepth - 1) +
             "</VRXT590>",
         StateRefusal::none},
        {"<VRXT590>" + hs::repeat("<V>", Limits::maxDepth), StateRefusal::tooDeep},
        {hs::ours(hs::repeat("<E/>", Limits::maxElements - 2)), StateRefusal::none},
        {hs::ours(hs::repeat("<E/>", Limits::maxElements - 1)), StateRefusal::tooManyElements},
        {hs::ours("<" + std::string(Limits::maxNameLength, 'n') + "/>"), StateRefusal::none},
        {hs::ours("<" + std::string(Limits::maxNameLength + 1, 'n') + "/>"), StateRefusal::longName},
        {hs::oursPaddedTo("", Limits::maxBytes), StateRefusal::none},
        // Markup our writer never makes.
        {hs::ours("<!-- a note -->"), StateRefusal::comment},
        {hs::ours("<![CDATA[x]]>"), StateRefusal::characterData},
        {hs::ours("<!ELEMENT X ANY>"), StateRefusal::declaration},
        {"<?tool x?><VRXT590/>", StateRefusal::instruction},
        {"<?xml version=\"1.0\"", StateRefusal::instruction},
        {hs::ours("text"), StateRefusal::text},
        {hs::ours("&amp;"), StateRefusal::text},
        {"<VRXT590/><VRXT590/>", StateRefusal::afterRoot},
        {"<VRXT590/>x", StateRefusal::text},
        {"<OTHER/>", StateRefusal::notOurs},
        {"", StateRefusal::noRoot},
        {"<?xml version=\"1.0\"?>", StateRefusal::noRoot},
        {"<VRXT590><PARAM id=\"inA\">", StateRefusal::noRoot},
        {"<VRXT590></OTHER>", StateRefusal::mismatchedEnd},
        {"<VRXT590></VRXT590></VRXT590>", StateRefusal::afterRoot},
        {hs::ours("<X a=\"1\"b=\"2\"/>"), StateRefusal::malformedTag},
        {hs::ours("<X a=1/>"), StateRefusal::malformedTag},
        {hs::ours("<X a/>"), StateRefusal::malformedTag},
        {hs::ours("<X a=\"1"), StateRefusal::malformedTag},
        {hs::ours("<X a=\"<\"/>"), StateRefusal::malformedTag},
        {hs::ours("<X a=\"1\" <!-- inside a tag --> />"), StateRefusal::malformedTag},
        {hs::ours("<1X/>"), StateRefusal::malformedTag},
        {hs::ours("<X a=\"1\" a=\"2\"/>"), StateRefusal::repeatedAttribute},
        {hs::ours("<X base64:a=\"4.AAAAAA==\"/>"), StateRefusal::binaryAttribute},
        // References the framework would look up in a declaration, or that name no character.
        {hs::ours("<X a=\"&#0;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#xD800;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#x110000;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#x\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#12a;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&#123456789;\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&amp\"/>"), StateRefusal::reference},
        {hs::ours("<X a=\"&nbsp;\"/>"), StateRefusal::reference},
        // Not UTF-8: a stray continuation byte, an overlong form, a surrogate, a cut-off sequence.
        {hs::ours("<X a=\"\x80\"/>"), StateRefusal::badUtf8},
        {hs::ours("<X a=\"\xc0\xaf\"/>"), StateRefusal::badUtf8},
        {hs::ours("<X a=\"\xed\xa0\x80\"/>"), StateRefusal::badUtf8},
        {hs::ours("") + "\xcb", StateRefusal::badUtf8},
    };
    // The rows at the limits are very long, so the message shows only their first 160 characters.
    for (const auto& c : cases)
        EXPECT_EQ(readStateText(c.text).refusal, c.verdict) << c.text.substr(0, 160);
}

TEST(StateReader, ReadsOurFieldsAndNumbersWritten)
{
    // One document holds the odd cases together. The reference &#101; is the letter e, so that ID
    // must come out as delayA. The PARAM inside X, the one without an ID and the preset on the
    // root must all leave no trace in the result. The first K has eleven children, two more than
    // are kept, and there is a third keypad and a second STORES to be dropped.
    const auto read = readStateText(
        "<VRXT590 preset=\"4\"><PARAM id=\"inA\" value=\" 2.5 \"/><X><PARAM id=\"inB\" value=\"3\"/></X>"
        "<PARAM id=\"d&#101;layA\" value=\"1e3\"/><PARAM value=\"7\"/><PARAM id=\"inA\" value=\"9\"/>"
        "<PARAM id=\"pitchA\"/><PARAM id=\"inC\" value=\"6,5\"/><PARAM id=\"inD\" value=\"0.5s\"/>"
        "<PARAM id=\"regenA\" value=\"+nan\"/><PARAM id=\"regenB\" value=\".\"/><PARAM id=\"regenC\" "
        "value=\"inf\"/>"
        "<STORES preset=\"12\" uiWidth=\"900\" extra=\"1\"><K current=\"3\"><S dA=\"10\" dB=\"20\" "
        "pA=\"1.5\"/>"
        "<Z pB=\"0.75\"/>" +
        hs::repeat("<S dA=\"1\"/>", 9) +
        "</K><Q current=\"4\"/><K current=\"5\"/></STORES>"
        "<STORES preset=\"13\"/></VRXT590>");
    ASSERT_EQ(read.refusal, StateRefusal::none);
    const auto& params = read.state.params;
    // Only PARAM children of the root with an ID; in document order, repeats included.
    std::vector<std::string> ids;
    for (const auto& p : params)
        ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"inA", "delayA", "inA", "pitchA", "inC", "inD", "regenA",
                                             "regenB", "regenC"}));
    // Spaces around a number are accepted, and 1e3 shows that exponents are too.
    EXPECT_EQ(params[0].value, 2.5);
    EXPECT_EQ(params[1].value, 1000.0);
    // A missing value stays empty, whereas one that is present but unreadable becomes NaN below.
    // The processor treats the two differently, so the reader must not merge them.
    EXPECT_FALSE(params[3].value.has_value());
    // Entries 4 to 8: a decimal comma, a trailing unit, a signed nan, a lone point and inf. None
    // is read in part, so 6,5 does not become 6.
    for (size_t k = 4; k < params.size(); ++k) // not numbers as a whole
        EXPECT_TRUE(params[k].value && std::isnan(*params[k].value)) << params[k].id;

    ASSERT_TRUE(read.state.stores);
    const auto& stores = *read.state.stores;
    // From the first STORES; the second one says 13.
    EXPECT_EQ(stores.preset, 12.0);
    EXPECT_EQ(stores.uiWidth, 900.0);
    // Keypads and memories by position, whatever their names, at most two and nine.
    ASSERT_EQ(stores.keypads.size(), 2u);
    EXPECT_EQ(stores.keypads[0].current, 3.0);
    // This is the Q element: its place as second child makes it the second keypad, and the K with
    // 5 that follows is dropped.
    EXPECT_EQ(stores.keypads[1].current, 4.0);
    ASSERT_EQ(stores.keypads[0].memories.size(), 9u);
    EXPECT_EQ(stores.keypads[0].memories[0].delay[1], 20.0);
    EXPECT_EQ(stores.keypads[0].memories[0].pitch[0], 1.5);
    EXPECT_FALSE(stores.keypads[0].memories[0].pitch[1].has_value());
    // Likewise the Z element, which counts as the second memory because it is the second child.
    EXPECT_EQ(stores.keypads[0].memories[1].pitch[1], 0.75);
    EXPECT_TRUE(stores.keypads[1].memories.empty());
}

// A block is four bytes of magic, four bytes of text length, the XML text and a closing zero byte.
// The rows alter one of these at a time.
TEST(StateReader, ReadsTheBlockHeader)
{
    const auto good = hs::wrap("<VRXT590/>");
    // Works on a copy of the good block and overwrites only the length field, so the other rows
    // still start from an intact one.
    auto withLength = [&](std::uint32_t length)
    {
        auto block = good;
        std::memcpy(block.data() + 4, &length, 4);
        return block;
    };
    const struct
    {
        std::string block;
        StateRefusal verdict;
    } cases[] = {
        {good, StateRefusal::none},
        {good.substr(0, 8), StateRefusal::tooShort},
        {"WC2!" + good.substr(4), StateRefusal::wrongMagic},
        {withLength(0), StateRefusal::badLength},
        {withLength(0xffffffff), StateRefusal::none}, // beyond the block: what is there is read
        {withLength(5), StateRefusal::notOurs},       // "<VRXT"
        {hs::wrap("<VRXT590/>") + "trailing bytes of the host", StateRefusal::none}, // ends at the zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(readStateBlock(c.block.data(), c.block.size()).refusal, c.verdict) << c.block;
    // A null pointer is refused whatever size is claimed with it.
    EXPECT_EQ(readStateBlock(nullptr, 100).refusal, StateRefusal::tooShort);
}

namespace
{
// Loads XML the way a host would, by wrapping it in a block and handing that to the processor.
void restore(VRXT590AudioProcessor& p, const std::string& xml)
{
    const auto block = hs::wrap(xml);
    p.setStateInformation(block.data(), (int) block.size());
}
} // namespace

// Through the processor: a refused block changes nothing; an accepted one at the limits is read.
TEST_F(ProcessorTest, RefusedHostileStatesChangeNothing)
{
    processor->setParam("delayA", 321.5f);
    processor->setCurrentProgram(94);
    // Taken after the edits, this block is the reference for the whole loop. Comparing complete
    // blocks covers every saved setting without naming them.
    const auto before = savedState(*processor);
    for (const auto& c : hs::kCases)
    {
        SCOPED_TRACE(c.name);
        restore(*processor, c.make());
        if (c.verdict == StateRefusal::none)
        {
            // Accepted documents do change the state, and this value proves that they were really
            // read. The reference is then loaded again, so the comparison below holds for both
            // outcomes and the next case starts from the same state.
            EXPECT_FLOAT_EQ(processor->getParam("delayA"), 1234.0f);
            processor->setStateInformation(before.getData(), (int) before.getSize());
        }
        EXPECT_EQ(savedState(*processor), before);
    }
}

// A block the plug-in accepts and saves again loads in a fresh instance to the same settings,
// and what the plug-in does not know is not carried into the next save.
TEST_F(ProcessorTest, AcceptedStatesSaveWhatAFreshInstanceLoadsTheSame)
{
    const char* const documents[] = {
        // Elements and attributes of other versions, around and inside ours.
        "<VRXT590 version=\"9\"><FUTURE a=\"1\"><PARAM id=\"inB\" value=\"1\"/></FUTURE>"
        "<PARAM id=\"delayA\" value=\"250\" unit=\"ms\"/><PARAM id=\"nosuch\" value=\"3\"/>"
        "<STORES preset=\"12\" uiWidth=\"900\" theme=\"dark\"><K current=\"4\" x=\"\"><S dA=\"10\" q=\"\"/>"
        "<S><Deeper/></S></K></STORES><AFTER/></VRXT590>",
        // The first of repeated parameters and stores counts; values outside the ranges clamp.
        "<VRXT590><PARAM id=\"routing\" value=\"77\"/><PARAM id=\"routing\" value=\"1\"/>"
        "<PARAM id=\"pitchA\"/><PARAM id=\"pitchB\" value=\"banana\"/><PARAM id=\"inC\" value=\"0.996\"/>"
        "<STORES preset=\"3\"/><STORES preset=\"7\"/></VRXT590>",
        // Memories and indices nobody should write.
        "<VRXT590><STORES preset=\"-4\" uiWidth=\"99999999999\"><K current=\"-2147483648\">"
        "<S dA=\"nan\" dB=\"1e308\" pA=\"-inf\" pB=\"7\"/></K><K current=\"abc\"/><K/></STORES></VRXT590>",
    };
    for (const char* document : documents)
    {
        SCOPED_TRACE(document);
        restore(*processor, document);
        const auto saved = savedState(*processor);
        // Skips the 8-byte header and leaves out the closing zero: 8 + 1 = 9 bytes fewer than the
        // block.
        const auto text =
            juce::String::fromUTF8(static_cast<const char*>(saved.getData()) + 8, (int) saved.getSize() - 9);
        // The version is searched together with the start of its value, so that the version="1.0"
        // of an XML declaration would not match.
        for (const char* unknown :
             {"FUTURE", "nosuch", "unit=", "version=\"9", "theme=", "Deeper", "AFTER", "q="})
            EXPECT_FALSE(text.contains(unknown)) << unknown;

        // A new instance for each document, so nothing loaded earlier can hide a setting that the
        // save left out.
        VRXT590AudioProcessor fresh;
        fresh.setStateInformation(saved.getData(), (int) saved.getSize());
        // Saving again must give the same bytes. The checks that follow compare the live values,
        // which would also reveal a difference that the saved form does not show.
        EXPECT_EQ(savedState(fresh), saved);
        for (int i = 0; i < processor->getParameters().size(); ++i)
            EXPECT_EQ(fresh.getParameters()[i]->getValue(), processor->getParameters()[i]->getValue()) << i;
        EXPECT_EQ(fresh.getCurrentProgram(), processor->getCurrentProgram());
        for (size_t k = 0; k < 2; ++k)
        {
            EXPECT_EQ(ProcessorInternals::keypad(fresh, k).storeIndex,
                      ProcessorInternals::keypad(*processor, k).storeIndex);
            for (int j = 0; j < 9; ++j)
                for (int ch = 0; ch < 2; ++ch)
                {
                    // NaN never equals itself, so these comparisons would also fail if the nan
                    // written for dA in the third document reached a memory.
                    EXPECT_EQ(ProcessorInternals::keypad(fresh, k).stores[j].delay[ch],
                              ProcessorInternals::keypad(*processor, k).stores[j].delay[ch]);
                    EXPECT_EQ(ProcessorInternals::keypad(fresh, k).stores[j].pitch[ch],
                              ProcessorInternals::keypad(*processor, k).stores[j].pitch[ch]);
                }
        }
    }
    // The second document's values, read as the block gives them.
    restore(*processor, documents[1]);
    // The first routing entry, 77, is clamped to 3; the later entry with 1 is ignored.
    EXPECT_FLOAT_EQ(processor->getParam("routing"), 3.0f);
    EXPECT_FLOAT_EQ(processor->getParam("pitchA"), 1.0f); // no value: its default
    // A value that is not a number does not fall back in the way a missing one does: banana ends
    // at 0.5.
    EXPECT_FLOAT_EQ(processor->getParam("pitchB"), 0.5f);
    EXPECT_FLOAT_EQ(processor->getParam("inC"), 1.0f);
    // The first STORES counts, with 3 and not 7.
    EXPECT_EQ(processor->getCurrentProgram(), 3);
}
