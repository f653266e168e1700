// A state saved by the module of one platform loads in the other's. Each run saves a state with
// settings off every default into the folder named in VRX_STATE_EXCHANGE, beside the values its
// host then shows, and loads the other platform's state from there when it is present:
// scripts/windows/wine-tests.sh runs this on Linux, under Wine, and on Linux again.
#include "HostFixture.h"

#include <cstdlib>

namespace
{
#if JUCE_WINDOWS
const juce::String kThisPlatform = "windows", kOtherPlatform = "linux";
#else
const juce::String kThisPlatform = "linux", kOtherPlatform = "windows";
#endif

// Every parameter the plug-in declares, as "name = value text" lines.
juce::String parameterTexts(juce::AudioPluginInstance& p)
{
    juce::String lines;
    for (auto* param : HostTest::pluginParameters(p))
        lines << param->getName(100) << " = " << param->getText(param->getValue(), 100) << "\n";
    return lines;
}
} // namespace

TEST_F(HostTest, StateSavedOnTheOtherPlatformLoads)
{
    const char* dir = std::getenv("VRX_STATE_EXCHANGE");
    if (dir == nullptr)
        GTEST_SKIP() << "VRX_STATE_EXCHANGE names no folder shared with the other platform's run";
    const juce::File folder(dir);
    ASSERT_TRUE(folder.isDirectory()) << dir;

    {
        auto p = load();
        p->setCurrentProgram(57);
        for (auto [name, text] : {std::pair{"Ch.A Delay", "437.5"}, std::pair{"Routing", "cross"},
                                  std::pair{"Ch.B Feedback", "6.3"}, std::pair{"Ch.D Pitch Ratio", "1.25"}})
        {
            auto* param = parameterNamed(*p, name);
            ASSERT_NE(param, nullptr) << name;
            param->setValueNotifyingHost(param->getValueForText(text));
        }
        pumpMessages(100);
        juce::MemoryBlock state;
        p->getStateInformation(state);
        ASSERT_TRUE(folder.getChildFile("state-" + kThisPlatform + ".bin")
                        .replaceWithData(state.getData(), state.getSize()));
        ASSERT_TRUE(folder.getChildFile("values-" + kThisPlatform + ".txt")
                        .replaceWithText(parameterTexts(*p), false, false, "\n"));
    }

    const auto otherState = folder.getChildFile("state-" + kOtherPlatform + ".bin");
    if (!otherState.existsAsFile())
        GTEST_SKIP() << "no state from " << kOtherPlatform << " yet";
    juce::MemoryBlock state;
    ASSERT_TRUE(otherState.loadFileAsData(state));
    auto p = load();
    p->setStateInformation(state.getData(), (int) state.getSize());
    pumpMessages(100);
    const auto expected = folder.getChildFile("values-" + kOtherPlatform + ".txt").loadFileAsString();
    EXPECT_TRUE(expected.contains("Ch.A Delay = 437.5")) << expected;
    EXPECT_EQ(parameterTexts(*p), expected);
}
