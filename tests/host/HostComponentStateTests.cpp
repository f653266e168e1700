#include "ComponentState.h"

namespace cs = componentState;

namespace
{
// Two instances in different settings: `saved` provides the state to damage, `target` is where
// it is handed, so a state that was refused can be told from one that was read.
struct TwoSettings
{
    std::unique_ptr<juce::AudioPluginInstance> target = HostTest::load();
    cs::Bytes saved, targetBefore;

    TwoSettings()
    {
        auto source = HostTest::load();
        source->setCurrentProgram(155);
        saved = cs::get(*source);
        target->setCurrentProgram(94);
        auto* delay = HostTest::parameterNamed(*target, "Ch.A Delay");
        delay->setValueNotifyingHost(delay->getValueForText("321.5"));
        targetBefore = cs::get(*target);
    }
};
} // namespace

TEST_F(HostTest, ComponentStateRoundTripsThroughTheVst3Interface)
{
    TwoSettings s;
    auto bypassed = load();
    parameterNamed(*bypassed, "Bypass")->setValueNotifyingHost(1.0f);
    const auto withBypass = cs::get(*bypassed);
    ASSERT_NE(withBypass, s.targetBefore);

    EXPECT_EQ(cs::set(*s.target, s.saved), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*s.target), s.saved);
    // The framework's trailing block carries the host bypass; it still comes back.
    EXPECT_EQ(cs::set(*s.target, withBypass), Steinberg::kResultTrue);
    EXPECT_EQ(cs::get(*s.target), withBypass);
}

// A trailing block whose length does not fit used to send the wrapper reading far past the end
// of the data (a crash of the host). The whole state is now refused and nothing changes.
TEST_F(HostTest, DamagedTrailingBlockIsRefusedWhole)
{
    TwoSettings s;
    const auto fits = s.saved.size() - cs::kTrailingLengthFromEnd - 8; // room in front of it
    const std::uint64_t lengths[] = {
        fits + 1,          s.saved.size(),        std::uint64_t(1) << 32, std::uint64_t(1) << 63,
        ~std::uint64_t(0), ~std::uint64_t(0) - 30};
    for (const auto length : lengths)
    {
        SCOPED_TRACE(length);
        auto damaged = s.saved;
        cs::setTrailingLength(damaged, length);
        cs::set(*s.target, damaged);
        EXPECT_EQ(cs::get(*s.target), s.targetBefore);
    }

    // Only the identifier and a length, nothing in front of them.
    cs::Bytes bare(8, '\0');
    bare.insert(bare.end(), s.saved.end() - (std::ptrdiff_t) cs::kIdentifierSize, s.saved.end());
    cs::set(*s.target, bare);
    EXPECT_EQ(cs::get(*s.target), s.targetBefore);
}

// Private data that fits but is not what the wrapper writes (here a tree claiming a huge number
// of children) is ignored: the plug-in's own part is still read, the bypass stays as it was.
TEST_F(HostTest, UnreadablePrivateDataLeavesTheBypassAlone)
{
    TwoSettings s;
    parameterNamed(*s.target, "Bypass")->setValueNotifyingHost(1.0f);
    const auto bypassedBefore = cs::get(*s.target);
    const auto privateStart = cs::trailerStart(s.saved) + 8;
    ASSERT_EQ(std::string(s.saved.data() + privateStart), "JUCEPrivateData");

    juce::MemoryOutputStream hostile;
    hostile.writeString("JUCEPrivateData");
    hostile.writeCompressedInt(0);          // no properties
    hostile.writeCompressedInt(0x7fffffff); // children
    auto damaged = cs::Bytes(s.saved.begin(), s.saved.begin() + (std::ptrdiff_t) privateStart);
    damaged.insert(damaged.end(), (const char*) hostile.getData(),
                   (const char*) hostile.getData() + hostile.getDataSize());
    const std::uint64_t length = hostile.getDataSize();
    damaged.insert(damaged.end(), (const char*) &length, (const char*) &length + 8);
    damaged.insert(damaged.end(), s.saved.end() - (std::ptrdiff_t) cs::kIdentifierSize, s.saved.end());

    EXPECT_EQ(cs::set(*s.target, damaged), Steinberg::kResultTrue);
    const auto after = cs::get(*s.target);
    const auto split = cs::trailerStart(after);
    EXPECT_EQ(cs::Bytes(after.begin(), after.begin() + (std::ptrdiff_t) split),
              cs::Bytes(s.saved.begin(), s.saved.begin() + (std::ptrdiff_t) cs::trailerStart(s.saved)));
    EXPECT_EQ(cs::Bytes(after.begin() + (std::ptrdiff_t) split, after.end()),
              cs::Bytes(bypassedBefore.begin() + (std::ptrdiff_t) cs::trailerStart(bypassedBefore),
                        bypassedBefore.end()));
}
