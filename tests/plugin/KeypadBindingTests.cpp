/*
 * Drives the host callbacks of both keypads and checks where they land: delay and pitch in the
 * processor's parameters, loop points in an engine unit. Keypad 0 serves channels A and B, keypad
 * 1 serves C and D, so channel 1 of keypad 1 is D.
 */
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"

TEST_F(ProcessorTest, KeypadCallbacksReachTheirPairsParameters)
{
    auto& upper = ProcessorInternals::keypad(*processor, 1).host;
    upper.setDelay(0, 250.0);
    EXPECT_FLOAT_EQ(processor->getParam("delayC"), 250.0f);
    processor->setParam("pitchD", 1.25f);
    EXPECT_DOUBLE_EQ(upper.getPitch(1), (double) processor->getParam("pitchD"));
    EXPECT_TRUE(ProcessorInternals::keypad(*processor, 1).upperPair);
    EXPECT_FALSE(ProcessorInternals::keypad(*processor, 0).upperPair);

    auto& lower = ProcessorInternals::keypad(*processor, 0).host;
    lower.setPitch(1, 1.2345);
    // Pitch is held to three decimals, so 1.2345 reads back as 1.235.
    EXPECT_NEAR(processor->getParam("pitchB"), 1.235f, 1.0e-6f);

    HostRecorder host;
    processor->addListener(&host);
    // The listener was added after the first identical call, so a count above zero could only come
    // from this repeat.
    upper.setDelay(0, 250.0); // already in effect
    EXPECT_EQ(host.changes, 0);
    processor->removeListener(&host);
}

TEST_F(ProcessorTest, KeypadLoopRequestsReachOnlyTheirUnit)
{
    processor->prepareToPlay(48000.0, 256);
    auto& lower = ProcessorInternals::keypad(*processor, 0).host;
    auto& upper = ProcessorInternals::keypad(*processor, 1).host;
    const auto otherStart = ProcessorInternals::engine(*processor).getUnit(1).getLoopStart(0);

    lower.setLoopStart(0, 4000);
    EXPECT_EQ(lower.getLoopStart(0), 4000); // visible at once, before any block
    EXPECT_EQ(ProcessorInternals::engine(*processor).getUnit(0).getLoopStart(0), 4000);
    EXPECT_EQ(upper.getLoopStart(0), otherStart);
    EXPECT_EQ(ProcessorInternals::engine(*processor).getUnit(1).getLoopStart(0), otherStart);

    upper.setLoopEnd(1, 5000);
    // With no block run between the two requests, the later one must win.
    upper.setLoopEnd(1, 6000);
    EXPECT_EQ(ProcessorInternals::engine(*processor).getUnit(1).getLoopEnd(1), 6000);
    EXPECT_EQ(upper.getUnitMode(1), 0);
}
