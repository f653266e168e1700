/*
 * Checks the processor as a host first meets it: its fixed answers, the bus layouts it accepts,
 * and the separation of two instances, both in their settings and in the audio they produce.
 */
#include "ProcessorFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "common/BusLayoutCases.h"

TEST_F(ProcessorTest, IdentityAndFixedAnswers)
{
    EXPECT_EQ(processor->getName(), "VRX T590");
    EXPECT_FALSE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_TRUE(processor->hasEditor());
    EXPECT_DOUBLE_EQ(processor->getTailLengthSeconds(), 52.0);
    EXPECT_EQ(processor->getLatencySamples(), 0);
    EXPECT_EQ(processor->getBusCount(true), 1);
    EXPECT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(processor->getMainBusNumOutputChannels(), 2);
}

TEST_F(ProcessorTest, BusLayoutTable)
{
    // The description in the message names the failing layout, as the loop goes on after a
    // mismatch.
    for (const auto& c : kBusLayoutCases)
        EXPECT_EQ(processor->checkBusesLayoutSupported(c.layout()), c.accepted) << c.describe();
}

TEST_F(ProcessorTest, InstancesAreIndependent)
{
    VRXT590AudioProcessor other;
    processor->setParam("delayA", 777.0f);
    ProcessorInternals::keypad(*processor, 0).stores[3].delay[0] = 42.0;
    EXPECT_NE(other.getParam("delayA"), 777.0f);
    EXPECT_NE(ProcessorInternals::keypad(other, 0).stores[3].delay[0], 42.0);

    // Nor do their engines share anything: what one plays never comes out of the other, whose
    // input is silent.
    for (auto* p : {processor.get(), &other})
    {
        p->setParam("delayA", 50.0f);
        p->setParam("inA", 5.0f);
        p->prepareToPlay(48000.0, 512);
    }
    juce::AudioBuffer<float> played(2, 512), silent(2, 512);
    juce::MidiBuffer midi;
    float heard = 0.0f, leaked = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        // A pulse every 64 samples, eight per block. Since 512 is a multiple of 64, the spacing
        // stays even across block borders.
        for (int i = 0; i < 512; ++i)
            played.setSample(0, i, i % 64 == 0 ? 0.8f : 0.0f);
        played.copyFrom(1, 0, played, 0, 0, 512);
        // processBlock works in place, so both inputs are written afresh each time; otherwise the
        // last output would become the next input.
        silent.clear();
        processor->processBlock(played, midi);
        other.processBlock(silent, midi);
        heard = std::max(heard, played.getMagnitude(0, 512));
        leaked = std::max(leaked, silent.getMagnitude(0, 512));
    }
    EXPECT_GT(heard, 0.05f);
    // Exactly zero, without tolerance: the smallest leak between instances would show. The check
    // on heard proves that there was something to leak.
    EXPECT_EQ(leaked, 0.0f);
}
