#include "ProcessorFixture.h"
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
    for (const auto& c : kBusLayoutCases)
        EXPECT_EQ(processor->checkBusesLayoutSupported(c.layout()), c.accepted) << c.describe();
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
