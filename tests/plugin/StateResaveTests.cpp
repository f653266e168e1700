#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"

// Saving after a restore of an unusual block: what is saved must restore to the same settings.
namespace
{
void restoreXml(VRXT590AudioProcessor& p, const juce::String& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(xml), block);
    p.setStateInformation(block.getData(), (int) block.getSize());
}

std::unique_ptr<juce::XmlElement> savedXml(VRXT590AudioProcessor& p)
{
    const auto block = savedState(p);
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), (int) block.getSize());
}
} // namespace

// A block naming one parameter keeps the others; the next save still carries all their values.
TEST_F(ProcessorTest, SaveAfterAPartialRestoreCarriesEveryValue)
{
    processor->setCurrentProgram(155);
    restoreXml(*processor, "<VRXT590><PARAM id=\"delayA\" value=\"250\"/></VRXT590>");
    auto xml = savedXml(*processor);
    int params = 0;
    for (auto* e : xml->getChildWithTagNameIterator("PARAM"))
    {
        ++params;
        const auto id = e->getStringAttribute("id");
        ASSERT_TRUE(e->hasAttribute("value")) << id;
        EXPECT_FLOAT_EQ((float) e->getDoubleAttribute("value"), processor->getParam(id)) << id;
    }
    EXPECT_EQ(params, 38);

    VRXT590AudioProcessor other;
    const auto block = savedState(*processor);
    other.setStateInformation(block.getData(), (int) block.getSize());
    for (int i = 0; i < processor->getParameters().size(); ++i)
        EXPECT_EQ(other.getParameters()[i]->getValue(), processor->getParameters()[i]->getValue()) << i;
}

// The first STORES of a block is the one read; saving leaves exactly one, so the next restore
// reads the same settings, and save, restore, save gives the same bytes.
TEST_F(ProcessorTest, BlockWithSeveralStoresResavesWithOne)
{
    restoreXml(*processor, "<VRXT590><STORES preset=\"3\" uiWidth=\"700\"/><STORES preset=\"7\"/></VRXT590>");
    EXPECT_EQ(ProcessorInternals::currentProgram(*processor), 3);
    auto xml = savedXml(*processor);
    EXPECT_EQ(xml->getNumChildElements() - 38, 1);
    ASSERT_NE(xml->getChildByName("STORES"), nullptr);
    EXPECT_EQ(xml->getChildByName("STORES")->getIntAttribute("preset"), 3);
    EXPECT_EQ(xml->getChildElement(xml->getNumChildElements() - 1)->getTagName(), "STORES");

    const auto first = savedState(*processor);
    processor->setStateInformation(first.getData(), (int) first.getSize());
    EXPECT_EQ(ProcessorInternals::currentProgram(*processor), 3);
    EXPECT_EQ(ProcessorInternals::editorWidth(*processor), 700);
    EXPECT_EQ(savedState(*processor), first);
}

// A value between a parameter's steps (not one this plug-in writes) snaps to the step, so the
// state saved after restoring it restores to the same values.
TEST_F(ProcessorTest, ValuesBetweenStepsSnapOnRestore)
{
    restoreXml(*processor,
               "<VRXT590><PARAM id=\"inC\" value=\"0.996\"/><PARAM id=\"delayB\" value=\"100.01\"/>"
               "<PARAM id=\"pitchA\" value=\"1.0004\"/></VRXT590>");
    EXPECT_FLOAT_EQ(processor->getParam("inC"), 1.0f);
    EXPECT_FLOAT_EQ(processor->getParam("delayB"), 100.0f);
    EXPECT_FLOAT_EQ(processor->getParam("pitchA"), 1.0f);
    const auto first = savedState(*processor);
    processor->setStateInformation(first.getData(), (int) first.getSize());
    EXPECT_EQ(savedState(*processor), first);
}

// An element repeating an attribute is not well-formed XML; which value would count is unclear,
// so the block changes nothing.
TEST_F(ProcessorTest, RepeatedAttributeIsRefused)
{
    const auto before = savedState(*processor);
    restoreXml(*processor,
               "<VRXT590><PARAM id=\"inC\" value=\"4.7\" value=\"0.9\"/><STORES preset=\"9\"/></VRXT590>");
    EXPECT_EQ(savedState(*processor), before);
}
