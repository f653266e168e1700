/*
 * Pins down what a host learns about the plug-in without listening to it: its scanned identity,
 * buses, tail and latency, the order and names of its parameters, and the texts shown for their
 * values. The first test uses only the scan's description, while the others query a loaded
 * instance. No audio is processed, and value texts are requested for given positions without
 * moving a parameter.
 */
#include "HostFixture.h"
#include "common/BusLayoutCases.h"

TEST_F(HostTest, ScanShowsIdentity)
{
    const auto d = scan();
    EXPECT_EQ(d.name, "VRX T590");
    EXPECT_EQ(d.manufacturerName, "Tarnwhistle");
    EXPECT_EQ(d.version, VRX_VERSION); // the project version, as CMake passes it to the build
    EXPECT_EQ(d.category, "Fx|Delay");
    EXPECT_EQ(d.pluginFormatName, "VST3");
    EXPECT_FALSE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 2);
    EXPECT_EQ(d.numOutputChannels, 2);
}

TEST_F(HostTest, BusesMidiAndTail)
{
    auto p = load();
    EXPECT_FALSE(p->acceptsMidi());
    EXPECT_FALSE(p->producesMidi());
    EXPECT_NEAR(p->getTailLengthSeconds(), 52.0, 1.0e-9);
    // Zero latency tells the host that it has no delay to compensate for on this track.
    EXPECT_EQ(p->getLatencySamples(), 0);
    EXPECT_TRUE(p->hasEditor());

    // Disabled buses are left out here: a VST3 host has no way to offer one.
    for (const auto& c : kBusLayoutCases)
        if (!c.in.isDisabled() && !c.out.isDisabled())
            EXPECT_EQ(p->setBusesLayout(c.layout()), c.accepted) << c.describe();
}

TEST_F(HostTest, ParametersAsTheHostListsThem)
{
    auto p = load();
    const auto params = pluginParameters(*p);
    ASSERT_EQ(params.size(), 38);

    // Names are compared by index, so the order is fixed as well as the spelling. It runs parallel
    // to the ID list of the program and state tests: index 26 is "Ch.A Delay" here and delayA
    // there.
    const char* const names[] = {"Ch.A Input",
                                 "Ch.B Input",
                                 "Ch.C Input",
                                 "Ch.D Input",
                                 "Ch.A Feedback",
                                 "Ch.B Feedback",
                                 "Ch.C Feedback",
                                 "Ch.D Feedback",
                                 "VCO Speed (A/B)",
                                 "VCO Depth (A/B)",
                                 "Output (A/B)",
                                 "Xtal/VCO (A/B)",
                                 "Ch.A Phase Invert",
                                 "In Sep/Mix (A/B)",
                                 "Out Sep/Mix (A/B)",
                                 "VCO Speed (C/D)",
                                 "VCO Depth (C/D)",
                                 "Output (C/D)",
                                 "Xtal/VCO (C/D)",
                                 "Ch.C Phase Invert",
                                 "In Sep/Mix (C/D)",
                                 "Out Sep/Mix (C/D)",
                                 "Ch.A Lock In",
                                 "Ch.B Lock In",
                                 "Ch.C Lock In",
                                 "Ch.D Lock In",
                                 "Ch.A Delay",
                                 "Ch.B Delay",
                                 "Ch.C Delay",
                                 "Ch.D Delay",
                                 "Ch.A Pitch Ratio",
                                 "Ch.B Pitch Ratio",
                                 "Ch.C Pitch Ratio",
                                 "Ch.D Pitch Ratio",
                                 "Routing",
                                 "VCO Link (sync)",
                                 "Power",
                                 "Quad/Dual (single rack)"};
    // The 100 is the longest name accepted, well above any entry here, so names are compared
    // uncut.
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(params[i]->getName(100), names[i]) << i;

    // The framework adds its own bypass and, with more than one program, a program parameter.
    EXPECT_NE(parameterNamed(*p, "Bypass"), nullptr);
    // These two are looked up by name because they are not among the 38 that pluginParameters
    // returns.
    if (p->getNumPrograms() > 1)
        EXPECT_NE(parameterNamed(*p, "Program"), nullptr);
}

TEST_F(HostTest, ValueTextsThroughTheHost)
{
    auto p = load();
    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // Mostly the ends of each range, where a wrong limit shows at once: delay runs from 0 to
    // 26000, and a pitch ratio starts at 0.5 rather than zero. The input at 0.5 reads 5.0, which
    // also shows that its scale is linear.
    const Case cases[] = {
        {"Ch.A Delay", 0.0f, "0.000"},
        {"Ch.A Delay", 1.0f, "26000.000"},
        {"Ch.A Input", 0.5f, "5.0"},
        {"Ch.A Input", 1.0f, "10.0"},
        {"Ch.B Pitch Ratio", 0.0f, "0.500"},
        {"Routing", 1.0f, "ping"},
        {"Routing", 0.0f, "par"},
        {"Power", 1.0f, "On"},
    };
    for (const auto& c : cases)
    {
        auto* param = parameterNamed(*p, c.name);
        ASSERT_NE(param, nullptr) << c.name;
        EXPECT_EQ(param->getText(c.normalised, 100), c.text) << c.name;
    }
    // The unit is a separate label, so the delay texts above are bare numbers.
    EXPECT_EQ(parameterNamed(*p, "Ch.A Delay")->getLabel(), "ms");

    auto* delay = parameterNamed(*p, "Ch.A Delay");
    // The midpoint proves the curve, which the two ends cannot: a linear range would read 13000
    // here instead of 500. The text is parsed back to a number so that a small rounding error in
    // the exponent does not fail the test.
    EXPECT_NEAR(delay->getText(0.5f, 100).getFloatValue(), 500.0f, 0.1f);
}
