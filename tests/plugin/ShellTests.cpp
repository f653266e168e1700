#include "ProcessorFixture.h"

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
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    const Case cases[] = {
        {Set::mono(), Set::mono(), true},
        {Set::mono(), Set::stereo(), true},
        {Set::stereo(), Set::stereo(), true},
        {Set::stereo(), Set::mono(), false},
        {Set::disabled(), Set::stereo(), false},
        {Set::disabled(), Set::mono(), false},
        {Set::create5point1(), Set::stereo(), false},
        {Set::stereo(), Set::create5point1(), false},
        {Set::mono(), Set::disabled(), false},
        {Set::quadraphonic(), Set::quadraphonic(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(processor->checkBusesLayoutSupported(layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F(ProcessorTest, InstancesAreIndependent)
{
    VRXT590AudioProcessor other;
    processor->setParam("delayA", 777.0f);
    processor->keypads[0]->stores[3].delay[0] = 42.0;
    EXPECT_NE(other.getParam("delayA"), 777.0f);
    EXPECT_NE(other.keypads[0]->stores[3].delay[0], 42.0);
    EXPECT_NE(&other.engine.getUnit(0), &processor->engine.getUnit(0));
}
