/*
 * Checks what loading a factory program does to parameters, keypad memories and host
 * notifications. Each test drives the processor through setCurrentProgram, then reads parameters
 * by ID and looks at the keypads through ProcessorInternals. Program 0 is INIT and serves as the
 * known starting point; valid numbers run from 0 to 200.
 */
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"

namespace
{
// The 37 parameters that INIT must bring back to their defaults. The power parameter is left out
// because a program load keeps it.
const juce::String kProgramIds[] = {
    "inA",     "inB",     "inC",    "inD",    "regenA",  "regenB", "regenC", "regenD",  "speed1", "depth1",
    "output1", "vco1",    "phase1", "inMix1", "outMix1", "speed2", "depth2", "output2", "vco2",   "phase2",
    "inMix2",  "outMix2", "lockA",  "lockB",  "lockC",   "lockD",  "delayA", "delayB",  "delayC", "delayD",
    "pitchA",  "pitchB",  "pitchC", "pitchD", "routing", "link",   "dual"};
} // namespace

TEST_F(ProcessorTest, NewInstanceStartsOnTheFirstRealProgram)
{
    EXPECT_EQ(processor->getNumPrograms(), 201);
    EXPECT_EQ(processor->getCurrentProgram(), 1);
    EXPECT_EQ(processor->getProgramName(1), "STARFIELD");
    EXPECT_FLOAT_EQ(processor->getParam("regenA"), 8.0f);
    EXPECT_FLOAT_EQ(processor->getParam("delayA"), 468.75f);
    EXPECT_NEAR(processor->getParam("pitchB"), 1.498f, 1.0e-6f);
    EXPECT_FLOAT_EQ(processor->getParam("routing"), 3.0f);
    // The program fills the keypad memory as well as the parameter. 468.75 has an exact binary
    // form, so a plain comparison holds.
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[0].delay[1], 468.75);
}

TEST_F(ProcessorTest, ProgramNamesAndRangeChecks)
{
    EXPECT_EQ(processor->getProgramName(0), "INIT");
    EXPECT_EQ(processor->getProgramName(200), VRXT590AudioProcessor::factoryPresets()[200].name);
    EXPECT_EQ(processor->getProgramName(-1), "");
    EXPECT_EQ(processor->getProgramName(201), "");

    processor->setCurrentProgram(94);
    const float speed = processor->getParam("speed1");
    // Both numbers lie just outside 0 to 200 and must leave the program and its parameters alone.
    processor->setCurrentProgram(201);
    processor->setCurrentProgram(-1);
    EXPECT_EQ(processor->getCurrentProgram(), 94);
    EXPECT_FLOAT_EQ(processor->getParam("speed1"), speed);

    // Renaming is ignored: the factory name stays.
    processor->changeProgramName(94, "MINE");
    EXPECT_EQ(processor->getProgramName(94), "ROTARY");
}

TEST_F(ProcessorTest, InitRestoresDefaultsReleasesLocksAndKeepsPower)
{
    processor->setParam("lockA", 1.0f);
    processor->setParam("lockD", 1.0f);
    processor->setParam("power", 0.0f);
    processor->setCurrentProgram(0);
    for (const auto& id : kProgramIds)
    {
        auto& p = param(id);
        // Both sides are normalised to 0..1, so one comparison serves parameters of different
        // ranges.
        EXPECT_FLOAT_EQ(p.getValue(), p.getDefaultValue()) << id;
    }
    EXPECT_FLOAT_EQ(processor->getParam("power"), 0.0f);
}

TEST_F(ProcessorTest, ProgramFillsOnlyTheSelectedMemories)
{
    // storeIndex counts from 1 while stores counts from 0: memory 4 is stores[3] and memory 9 is
    // stores[8].
    ProcessorInternals::keypad(*processor, 0).storeIndex = 4;
    ProcessorInternals::keypad(*processor, 1).storeIndex = 9;
    const auto untouched = ProcessorInternals::keypad(*processor, 0).stores[0];
    processor->setCurrentProgram(155); // KING DOLMY
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[3].delay[0], 600.0);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).stores[8].delay[1], 1200.0);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).stores[8].pitch[0], 1.0);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).stores[0].delay[0], untouched.delay[0]);
    EXPECT_FLOAT_EQ(processor->getParam("routing"), 2.0f);
    EXPECT_FLOAT_EQ(processor->getParam("inMix1"), 1.0f);
    EXPECT_FLOAT_EQ(processor->getParam("link"), 0.0f);

    processor->setCurrentProgram(161); // S70 ADT
    EXPECT_FLOAT_EQ(processor->getParam("dual"), 1.0f);
    EXPECT_FLOAT_EQ(processor->getParam("output2"), 0.0f);
}

TEST_F(ProcessorTest, RoutingIsAnnouncedEvenWhenUnchanged)
{
    // Loading INIT twice means the second load has no value left to change, so the single
    // notification the host sees can only be the forced one for routing.
    processor->setCurrentProgram(0);
    HostRecorder host;
    processor->addListener(&host);
    processor->setCurrentProgram(0);
    const int routingIndex = param("routing").getParameterIndex();
    EXPECT_EQ(std::count(host.changedIndices.begin(), host.changedIndices.end(), routingIndex), 1);
    EXPECT_EQ(host.changes, 1); // nothing else changed
    // The listener is a local and the processor outlives it, so it has to be removed before it
    // goes out of scope.
    processor->removeListener(&host);
}
