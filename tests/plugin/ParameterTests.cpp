/*
 * Pins down the parameters as a host sees them. One table fixes their order, ids, names, defaults
 * and texts, and the tests after it cover ranges, the snapping and clamping in setParam, and when
 * listeners are told of a change. Values move between two scales here: the real one that setParam,
 * getParam and the table use, and the 0 to 1 one that JUCE parameters store. The fixture builds a
 * new processor for each test, so order matters only inside a test.
 */
#include "ProcessorFixture.h"

namespace
{
struct ParamRow
{
    const char* id;
    const char* name;
    // In real units, so the test converts the parameter's normalised default before comparing.
    float defaultValue;
    const char* defaultText;
    const char* label;
};

// The host's view of every parameter, in the order the host lists them.
const ParamRow kParams[] = {
    {"inA", "Ch.A Input", 5.0f, "5.0", ""},
    {"inB", "Ch.B Input", 5.0f, "5.0", ""},
    {"inC", "Ch.C Input", 5.0f, "5.0", ""},
    {"inD", "Ch.D Input", 5.0f, "5.0", ""},
    {"regenA", "Ch.A Feedback", 0.0f, "0.0", ""},
    {"regenB", "Ch.B Feedback", 0.0f, "0.0", ""},
    {"regenC", "Ch.C Feedback", 0.0f, "0.0", ""},
    {"regenD", "Ch.D Feedback", 0.0f, "0.0", ""},
    {"speed1", "VCO Speed (A/B)", 3.0f, "3.0", ""},
    {"depth1", "VCO Depth (A/B)", 0.0f, "0.0", ""},
    {"output1", "Output (A/B)", 5.0f, "5.0", ""},
    {"vco1", "Xtal/VCO (A/B)", 0.0f, "Off", ""},
    {"phase1", "Ch.A Phase Invert", 0.0f, "Off", ""},
    {"inMix1", "In Sep/Mix (A/B)", 0.0f, "Off", ""},
    {"outMix1", "Out Sep/Mix (A/B)", 0.0f, "Off", ""},
    {"speed2", "VCO Speed (C/D)", 3.0f, "3.0", ""},
    {"depth2", "VCO Depth (C/D)", 0.0f, "0.0", ""},
    {"output2", "Output (C/D)", 5.0f, "5.0", ""},
    {"vco2", "Xtal/VCO (C/D)", 0.0f, "Off", ""},
    {"phase2", "Ch.C Phase Invert", 0.0f, "Off", ""},
    {"inMix2", "In Sep/Mix (C/D)", 0.0f, "Off", ""},
    {"outMix2", "Out Sep/Mix (C/D)", 0.0f, "Off", ""},
    {"lockA", "Ch.A Lock In", 0.0f, "Off", ""},
    {"lockB", "Ch.B Lock In", 0.0f, "Off", ""},
    {"lockC", "Ch.C Lock In", 0.0f, "Off", ""},
    {"lockD", "Ch.D Lock In", 0.0f, "Off", ""},
    {"delayA", "Ch.A Delay", 0.0f, "0.000", "ms"},
    {"delayB", "Ch.B Delay", 0.0f, "0.000", "ms"},
    {"delayC", "Ch.C Delay", 0.0f, "0.000", "ms"},
    {"delayD", "Ch.D Delay", 0.0f, "0.000", "ms"},
    {"pitchA", "Ch.A Pitch Ratio", 1.0f, "1.000", ""},
    {"pitchB", "Ch.B Pitch Ratio", 1.0f, "1.000", ""},
    {"pitchC", "Ch.C Pitch Ratio", 1.0f, "1.000", ""},
    {"pitchD", "Ch.D Pitch Ratio", 1.0f, "1.000", ""},
    {"routing", "Routing", 0.0f, "par", ""},
    {"link", "VCO Link (sync)", 1.0f, "On", ""},
    {"power", "Power", 1.0f, "On", ""},
    {"dual", "Quad/Dual (single rack)", 0.0f, "Off", ""},
};
} // namespace

TEST_F(ProcessorTest, ParametersHaveTheirIdsNamesDefaultsAndTextsInOrder)
{
    const auto& list = processor->getParameters();
    // Fatal on mismatch, because the loop indexes the table by the list's position and a longer
    // list would read past its end.
    ASSERT_EQ(list.size(), (int) std::size(kParams));
    for (int i = 0; i < list.size(); ++i)
    {
        const auto& row = kParams[i];
        // The list holds base-class pointers; the id and the range conversion need the ranged
        // type.
        auto* p = dynamic_cast<juce::RangedAudioParameter*>(list[i]);
        // The index is printed because the trace with the row's id is set up only after this
        // check.
        ASSERT_NE(p, nullptr) << i;
        SCOPED_TRACE(row.id);
        EXPECT_EQ(p->getParameterID(), row.id);
        EXPECT_EQ(p->getVersionHint(), 1);
        EXPECT_EQ(p->getName(100), row.name);
        EXPECT_EQ(p->getLabel(), row.label);
        EXPECT_FLOAT_EQ(p->convertFrom0to1(p->getDefaultValue()), row.defaultValue);
        EXPECT_EQ(p->getText(p->getDefaultValue(), 100), row.defaultText);
        EXPECT_TRUE(p->isAutomatable());
    }
}

TEST_F(ProcessorTest, ValueTextsAndRanges)
{
    auto& knob = param("inA");
    EXPECT_EQ(knob.getText(knob.convertTo0to1(10.0f), 100), "10.0");
    // The knob moves in hundredths although its text shows one decimal.
    EXPECT_FLOAT_EQ(knob.getNormalisableRange().interval, 0.01f);

    auto& delay = param("delayA");
    // The range is skewed: half travel gives 500 ms, not 13000. That is 1/52 of the maximum, so on
    // the power curve a quarter of the travel gives 26000 / 52 / 52, about 9.6 ms.
    EXPECT_NEAR(delay.convertFrom0to1(0.5f), 500.0f, 0.05f);
    EXPECT_FLOAT_EQ(delay.convertFrom0to1(1.0f), 26000.0f);
    EXPECT_NEAR(delay.convertFrom0to1(0.25f), 9.6f, 0.1f);
    EXPECT_NEAR(delay.convertFrom0to1(0.75f), 5044.0f, 2.0f);
    EXPECT_EQ(delay.getText(delay.convertTo0to1(500.0f), 100), "500.000");

    auto& pitch = param("pitchA");
    EXPECT_FLOAT_EQ(pitch.convertFrom0to1(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(pitch.convertFrom0to1(1.0f), 2.0f);

    auto& routing = param("routing");
    // A choice parameter's real value is the index of the choice, so 3 selects "ping" and 1
    // selects "series".
    EXPECT_EQ(routing.getText(routing.convertTo0to1(3.0f), 100), "ping");
    EXPECT_EQ(routing.getText(routing.convertTo0to1(1.0f), 100), "series");
}

TEST_F(ProcessorTest, SetParamSnapsClampsAndIgnoresUnknownIds)
{
    struct Case
    {
        const char* id;
        float value;
        float expected;
    };
    // Covers snapping, clamping at both ends and rounding to a choice: 2.6 becomes index 3, while
    // 9 is cut to the last index, 3. The delay step is coarser than 0.01, or 123.4567 would give
    // 123.46. The inA row leaves that knob at 10, which the check after the loop relies on.
    const Case cases[] = {
        {"delayA", 123.4567f, 123.45f}, {"inA", 12.0f, 10.0f},  {"inB", -3.0f, 0.0f},
        {"pitchC", 1.0004f, 1.0f},      {"pitchC", 7.0f, 2.0f}, {"routing", 2.6f, 3.0f},
        {"routing", 9.0f, 3.0f},        {"power", 0.2f, 0.0f},  {"delayD", 30000.0f, 26000.0f},
    };
    for (const auto& c : cases)
    {
        processor->setParam(c.id, c.value);
        EXPECT_NEAR(processor->getParam(c.id), c.expected, 1.0e-3f) << c.id << " " << c.value;
    }

    processor->setParam("noSuchParam", 1.0f);
    // NaN compares false with everything, so it could slip through a plain clamp; it has to leave
    // the 10.0 from the table in place.
    processor->setParam("inA", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(processor->getParam("inA"), 10.0f);
}

TEST_F(ProcessorTest, SetParamNotifiesOnlyOnChange)
{
    HostRecorder host;
    processor->addListener(&host);

    processor->setParam("delayB", 250.0f);
    // The recorder counts gesture begins, so one edit gives one gesture and one value change.
    EXPECT_EQ(host.gestures, 1);
    EXPECT_EQ(host.changes, 1);

    processor->setParam("delayB", 250.0f);  // the value it already holds
    processor->setParam("delayB", 250.01f); // snaps to the same step
    processor->setParam("unknown", 1.0f);
    EXPECT_EQ(host.gestures, 1);
    EXPECT_EQ(host.changes, 1);

    // The recorder is a local that dies before the fixture's processor, which would otherwise keep
    // a dangling listener.
    processor->removeListener(&host);
}
