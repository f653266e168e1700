#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"

#include <random>

namespace
{
juce::MemoryBlock wrapXml(const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(xml), block);
    return block;
}

juce::MemoryBlock wrapText(const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    out.writeInt((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte(0);
    return out.getMemoryBlock();
}

std::vector<float> allValues(VRXT590AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back(param->getValue());
    return values;
}

// A processor moved far from its defaults in every saved field.
void scramble(VRXT590AudioProcessor& p, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(param);
        ranged->setValueNotifyingHost(ranged->convertTo0to1(ranged->convertFrom0to1(unit(rng))));
    }
    ProcessorInternals::currentProgram(p) = 37;
    ProcessorInternals::editorWidth(p) = 1500;
    for (int k = 0; k < 2; ++k)
    {
        ProcessorInternals::keypad(p, k).storeIndex = 3 + 4 * k;
        for (int j = 0; j < 9; ++j)
        {
            auto& s = ProcessorInternals::keypad(p, k).stores[j];
            s = {{100.0 * (j + 1) + k, 50.5 * j}, {0.5 + 0.1 * j, 2.0 - 0.1 * k}};
        }
    }
}
} // namespace

TEST_F(ProcessorTest, StateRoundTripsEverySavedField)
{
    scramble(*processor, 1);
    const auto block = savedState(*processor);

    VRXT590AudioProcessor fresh;
    restoreState(fresh, block);
    EXPECT_EQ(allValues(fresh), allValues(*processor));
    EXPECT_EQ(fresh.getCurrentProgram(), 37);
    EXPECT_EQ(ProcessorInternals::editorWidth(fresh), 1500);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(ProcessorInternals::keypad(fresh, k).storeIndex, 3 + 4 * k);
        for (int j = 0; j < 9; ++j)
        {
            const auto& a = ProcessorInternals::keypad(fresh, k).stores[j];
            const auto& b = ProcessorInternals::keypad(*processor, k).stores[j];
            EXPECT_DOUBLE_EQ(a.delay[0], b.delay[0]);
            EXPECT_DOUBLE_EQ(a.delay[1], b.delay[1]);
            EXPECT_DOUBLE_EQ(a.pitch[0], b.pitch[0]);
            EXPECT_DOUBLE_EQ(a.pitch[1], b.pitch[1]);
        }
    }
}

TEST_F(ProcessorTest, SavedBlockLayout)
{
    const auto block = savedState(*processor);
    const auto* bytes = static_cast<const char*>(block.getData());
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes), 0x21324356u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);

    auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int) block.getSize());
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("VRXT590"));
    EXPECT_EQ(xml->getStringAttribute("version"), "1");
    EXPECT_EQ(xml->getNumChildElements(), 39);
    EXPECT_TRUE(xml->getChildElement(0)->hasTagName("PARAM"));
    EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("id"), "inA");
    auto* stores = xml->getChildElement(38);
    ASSERT_TRUE(stores->hasTagName("STORES"));
    EXPECT_EQ(stores->getAttributeName(0), "preset");
    EXPECT_EQ(stores->getAttributeName(1), "uiWidth");
    ASSERT_EQ(stores->getNumChildElements(), 2);
    EXPECT_EQ(stores->getChildElement(1)->getNumChildElements(), 9);
    auto* s = stores->getChildElement(0)->getChildElement(0);
    EXPECT_EQ(s->getAttributeName(0), "dA");
    EXPECT_EQ(s->getAttributeName(3), "pB");

    // Saving again after a restore still writes one STORES, last.
    restoreState(*processor, block);
    restoreState(*processor, savedState(*processor));
    auto again =
        juce::AudioProcessor::getXmlFromBinary(savedState(*processor).getData(), (int) block.getSize());
    ASSERT_NE(again, nullptr);
    int storesCount = 0;
    for (auto* child : again->getChildIterator())
        storesCount += child->hasTagName("STORES") ? 1 : 0;
    EXPECT_EQ(storesCount, 1);
    EXPECT_TRUE(again->getChildElement(again->getNumChildElements() - 1)->hasTagName("STORES"));
}

// A state without a version (every earlier release's) is read as version 1; a newer version's
// parts this build does not know are dropped and the rest is read.
TEST_F(ProcessorTest, StatesOfOtherVersionsLoadAsFarAsTheyMatch)
{
    for (const char* root :
         {"<VRXT590>", "<VRXT590 version=\"1\">", "<VRXT590 version=\"7\" colour=\"red\">"})
    {
        SCOPED_TRACE(root);
        restoreState(*processor, wrapXml(juce::String(root) +
                                         "<PARAM id=\"delayA\" value=\"333\" unit=\"ms\"/><LFO rate=\"2\"/>"
                                         "<STORES preset=\"12\" uiWidth=\"800\"/></VRXT590>"));
        EXPECT_EQ(processor->getParam("delayA"), 333.0f);
        EXPECT_EQ(processor->getCurrentProgram(), 12);
        restoreState(*processor, wrapXml("<VRXT590><PARAM id=\"delayA\" value=\"100\"/></VRXT590>"));
        ASSERT_EQ(processor->getParam("delayA"), 100.0f);
    }
}

TEST_F(ProcessorTest, PartialStoresAndClamps)
{
    scramble(*processor, 2);
    const auto before = ProcessorInternals::keypad(*processor, 1).stores[0].delay[0];
    restoreState(*processor,
                 wrapXml("<VRXT590><PARAM id=\"pitchA\" value=\"banana\"/><PARAM id=\"inB\" value=\"42\"/>"
                         "<PARAM id=\"delayC\"/><PARAM id=\"pitchD\"/><PARAM id=\"inA\"/>"
                         "<STORES preset=\"5\"><K current=\"12\"><S dA=\"1\" dB=\"2\" pA=\"1.5\" pB=\"0.5\"/>"
                         "<S/><S/><S/><S dA=\"9\"/></K></STORES></VRXT590>"));
    EXPECT_FLOAT_EQ(processor->getParam("pitchA"), 0.5f); // not a number reads as 0, clamped
    EXPECT_FLOAT_EQ(processor->getParam("inB"), 10.0f);
    EXPECT_FLOAT_EQ(processor->getParam("delayC"), 0.0f); // without a value: the default
    EXPECT_FLOAT_EQ(processor->getParam("pitchD"), 1.0f);
    EXPECT_FLOAT_EQ(processor->getParam("inA"), 5.0f);
    EXPECT_EQ(processor->getCurrentProgram(), 5);
    EXPECT_EQ(ProcessorInternals::editorWidth(*processor), 0); // missing attribute takes its default
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).storeIndex, 9);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[0].pitch[0], 1.5);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[1].pitch[1],
              1.0); // S without attributes: defaults
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[4].delay[0], 9.0);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[5].delay[0],
              100.0 * 6); // beyond the five given: kept
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).stores[0].delay[0],
              before); // only one K: keypad 1 kept

    restoreState(*processor, wrapXml("<VRXT590><STORES><K current=\"0\"/></STORES></VRXT590>"));
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).storeIndex, 1);
    EXPECT_EQ(processor->getCurrentProgram(), 1);
}

TEST_F(ProcessorTest, StateWithoutStoresKeepsProgramWidthAndMemories)
{
    scramble(*processor, 3);
    const float routing = processor->getParam("routing");
    const float pitch = processor->getParam("pitchC");
    restoreState(*processor, wrapXml("<VRXT590><PARAM id=\"delayA\" value=\"250\"/></VRXT590>"));
    EXPECT_FLOAT_EQ(processor->getParam("delayA"), 250.0f);
    EXPECT_FLOAT_EQ(processor->getParam("routing"), routing); // not in the block: kept
    EXPECT_FLOAT_EQ(processor->getParam("pitchC"), pitch);
    EXPECT_EQ(processor->getCurrentProgram(), 37);
    EXPECT_EQ(ProcessorInternals::editorWidth(*processor), 1500);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).storeIndex, 7);
}

TEST_F(ProcessorTest, UnusableBlocksChangeNothing)
{
    scramble(*processor, 4);
    const auto values = allValues(*processor);
    const auto good = savedState(*processor);

    std::vector<juce::MemoryBlock> bad;
    bad.push_back(juce::MemoryBlock(good.getData(), 8));                                  // too short
    bad.push_back(wrapXml("<OTHERPLUGIN><PARAM id=\"inA\" value=\"1\"/></OTHERPLUGIN>")); // foreign root
    bad.push_back(wrapText("this is not xml at all"));
    bad.push_back(wrapText(""));
    {
        juce::MemoryBlock wrongMagic(good);
        static_cast<char*>(wrongMagic.getData())[0] ^= 1;
        bad.push_back(wrongMagic);
    }
    {
        juce::MemoryBlock zeroLength(good);
        std::memset(static_cast<char*>(zeroLength.getData()) + 4, 0, 4);
        bad.push_back(zeroLength);
    }
    {
        std::string deep;
        for (int i = 0; i < 200000; ++i)
            deep += "<VRXT590>";
        bad.push_back(wrapText(juce::String(deep)));
    }
    // A processing instruction inside an element once hung the framework's reader for good.
    bad.push_back(wrapText("<VRXT590><?\?>7"));
    bad.push_back(
        wrapText("<?xml version=\"1.0\"?><VRXT590><PARAM id=\"inA\" value=\"1\"/><?pi?></VRXT590>"));
    for (const auto& block : bad)
    {
        restoreState(*processor, block);
        EXPECT_EQ(allValues(*processor), values);
        EXPECT_EQ(processor->getCurrentProgram(), 37);
        EXPECT_EQ(ProcessorInternals::editorWidth(*processor), 1500);
    }
    processor->setStateInformation(nullptr, 0);
    EXPECT_EQ(allValues(*processor), values);
}

TEST_F(ProcessorTest, HostileBlocksNeverCrashOrLeaveParametersOutOfRange)
{
    const auto good = savedState(*processor);
    std::mt19937 rng(1234);
    auto check = [&]
    {
        for (auto* param : processor->getParameters())
        {
            const float v = param->getValue();
            ASSERT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << param->getName(100);
        }
        ASSERT_TRUE(processor->getCurrentProgram() >= 0 && processor->getCurrentProgram() < 201);
        for (const int u : {0, 1})
        {
            const auto& keypad = processor->getKeypad(u);
            ASSERT_TRUE(keypad.storeIndex >= 1 && keypad.storeIndex <= 9);
            for (const auto& s : keypad.stores)
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_TRUE(std::isfinite(s.delay[ch]) && std::isfinite(s.pitch[ch]));
        }
    };

    for (int round = 0; round < 400; ++round)
    {
        juce::MemoryBlock block(good);
        auto* bytes = static_cast<unsigned char*>(block.getData());
        switch (round % 4)
        {
        case 0: // bit flips
            for (int i = 0; i < 1 + round % 7; ++i)
                bytes[rng() % block.getSize()] ^= (unsigned char) (1u << (rng() % 8));
            break;
        case 1: // truncation
            block.setSize(rng() % block.getSize());
            break;
        case 2: // random bytes behind a valid header
            for (size_t i = 8; i < block.getSize(); ++i)
                bytes[i] = (unsigned char) rng();
            break;
        default: // huge declared length
            bytes[7] = 0xff;
            break;
        }
        processor->setStateInformation(block.getData(), (int) block.getSize());
        check();
    }

    const char* const odd[] = {
        "<VRXT590><PARAM id=\"inA\" value=\"nan\"/><PARAM id=\"delayA\" value=\"inf\"/>"
        "<PARAM id=\"pitchB\" value=\"-1e300\"/><STORES preset=\"-4\" uiWidth=\"99999999999\">"
        "<K current=\"-2147483648\"><S dA=\"nan\" dB=\"1e308\" pA=\"-inf\" pB=\"7\"/></K>"
        "<K current=\"abc\"/><K/></STORES></VRXT590>",
        "<VRXT590><STORES preset=\"100000\"/><STORES/><PARAM id=\"routing\" value=\"77\"/></VRXT590>",
        "<VRXT590><!-- </VRXT590></VRXT590> --><PARAM id=\"link\" value=\"0.3\"/></VRXT590>",
    };
    for (const char* text : odd)
    {
        processor->setStateInformation(wrapText(text).getData(), (int) wrapText(text).getSize());
        check();
    }
    EXPECT_FLOAT_EQ(processor->getParam("routing"), 3.0f);
}

TEST_F(ProcessorTest, MalformedUtf8IsRefused)
{
    // A lead byte promising more bytes than the block holds, inside and at the end of the text.
    scramble(*processor, 5);
    const auto values = allValues(*processor);
    const char text[] = "<?xml version=\"1.0\"?> <VRXT590><PARAM id=\"inA\" value=\"1\"/></VRXT590>\xcb\xcb";
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    out.writeInt((int) sizeof(text) - 1);
    out.write(text, sizeof(text) - 1);
    processor->setStateInformation(out.getData(), (int) out.getDataSize());
    EXPECT_EQ(allValues(*processor), values);
}
