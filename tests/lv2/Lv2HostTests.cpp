#include "AllocationGuard.h"
#include "HostFixture.h"

#include <set>

// The LV2 build loaded through the framework's LV2 hosting (lilv), in the same process as the VST3
// build: both copies of the plug-in and of the framework must keep to themselves.
namespace
{
constexpr auto kLv2Uri = VRX_LV2_URI;
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

class Lv2HostTest : public HostTest
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> loadLv2()
    {
        const auto folder = juce::File(VRX_LV2_BUNDLE).getParentDirectory();
        format.searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), false, false);
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile(found, kLv2Uri);
        if (found.size() != 1)
            throw std::runtime_error("the LV2 bundle did not scan to exactly one plug-in");
        juce::String error;
        auto instance = format.createInstanceFromDescription(*found[0], kRate, kBlock, error);
        if (instance == nullptr)
            throw std::runtime_error(("could not load the LV2 plug-in: " + error).toStdString());
        return instance;
    }

    static void prepareStereo(juce::AudioPluginInstance& p)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(juce::AudioChannelSet::stereo());
        layout.outputBuses.add(juce::AudioChannelSet::stereo());
        ASSERT_TRUE(p.setBusesLayout(layout));
        p.prepareToPlay(kRate, kBlock);
    }

    static int programNamed(juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (int i = 0; i < p.getNumPrograms(); ++i)
            if (p.getProgramName(i) == name)
                return i;
        return -1;
    }

    // A burst of tone and noise, then silence for the delays to ring out, in host-sized blocks
    // (the prepared length, or the cycle lengths given, in turn). `heapCalls` counts the heap
    // calls made while processing.
    static juce::AudioBuffer<float> render(juce::AudioPluginInstance& p, int length,
                                           const std::vector<int>& cycles = {kBlock},
                                           int* heapCalls = nullptr)
    {
        juce::AudioBuffer<float> out(2, length);
        juce::MidiBuffer midi;
        juce::Random random(11);
        size_t cycle = 0;
        for (int start = 0, n = 0; start < length; start += n)
        {
            n = std::min(cycles[cycle++ % cycles.size()], length - start);
            juce::AudioBuffer<float> block(2, n);
            for (int i = 0; i < n; ++i)
            {
                const bool sounding = start + i < length / 8;
                block.setSample(0, i, sounding ? 0.5f * std::sin(0.0576f * (float) (start + i)) : 0.0f);
                block.setSample(1, i, sounding ? 0.3f * (random.nextFloat() * 2.0f - 1.0f) : 0.0f);
            }
            if (heapCalls != nullptr)
            {
                AllocationGuard guard;
                p.processBlock(block, midi);
                *heapCalls += guard.count();
            }
            else
            {
                p.processBlock(block, midi);
            }
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom(ch, start, block, ch, 0, n);
        }
        return out;
    }

    // One silent block: the plug-in takes the host's port values with each block.
    static void silentBlock(juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> block(2, kBlock);
        block.clear();
        juce::MidiBuffer midi;
        p.processBlock(block, midi);
    }

    static std::vector<float> values(juce::AudioPluginInstance& p)
    {
        std::vector<float> result;
        for (auto* param : pluginParameters(p))
            result.push_back(param->getValue());
        return result;
    }

    // Declared first: the instances it creates must go before it.
    juce::LV2PluginFormat format;
};

TEST_F(Lv2HostTest, BothFormatsInOneProcessRenderTheSameSamples)
{
    auto vst3 = load(kRate, kBlock);
    auto lv2 = loadLv2();
    for (const int program : {1, 42, 155})
    {
        SCOPED_TRACE("program " + std::to_string(program));
        const auto name = vst3->getProgramName(program);
        const int lv2Program = programNamed(*lv2, name);
        ASSERT_GE(lv2Program, 0) << name;
        vst3->setCurrentProgram(program);
        lv2->setCurrentProgram(lv2Program);
        prepareStereo(*vst3);
        prepareStereo(*lv2);
        // Interleaved, so that both copies run side by side.
        const auto fromVst3 = render(*vst3, 3 * (int) kRate / 2);
        const auto fromLv2 = render(*lv2, 3 * (int) kRate / 2);
        ASSERT_GT(fromLv2.getMagnitude(0, fromLv2.getNumSamples()), 0.01f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < fromVst3.getNumSamples(); ++i)
                ASSERT_EQ(fromVst3.getSample(ch, i), fromLv2.getSample(ch, i))
                    << "channel " << ch << " sample " << i;
        vst3->releaseResources();
        lv2->releaseResources();
    }
}

// A host may run a cycle longer than the block length it stated (and prepared the plug-in for):
// it sounds as the same audio in prepared-length blocks does, with no heap call on the way.
TEST_F(Lv2HostTest, CyclesLongerThanTheStatedBlockLengthSoundTheSame)
{
    auto vst3 = load(kRate, kBlock);
    auto lv2 = loadLv2();
    const int program = 42;
    vst3->setCurrentProgram(program);
    lv2->setCurrentProgram(programNamed(*lv2, vst3->getProgramName(program)));
    prepareStereo(*vst3);
    const auto expected = render(*vst3, (int) kRate);
    ASSERT_GT(expected.getMagnitude(0, expected.getNumSamples()), 0.01f);
    const std::vector<int> cases[] = {{4 * kBlock}, {kBlock + 1}, {777, 1, 1537, 511, 3001, kBlock, 2049}};
    for (const auto& cycles : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(cycles));
        prepareStereo(*lv2);
        int heapCalls = 0;
        const auto fromLv2 = render(*lv2, (int) kRate, cycles, &heapCalls);
        EXPECT_EQ(heapCalls, 0);
        int differing = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                differing += fromLv2.getSample(ch, i) != expected.getSample(ch, i);
        EXPECT_EQ(differing, 0);
        lv2->releaseResources();
    }
}

TEST_F(Lv2HostTest, ParametersAndProgramsMatchTheVst3)
{
    auto vst3 = load(kRate, kBlock);
    auto lv2 = loadLv2();
    juce::StringArray vst3Names, lv2Names;
    for (auto* param : pluginParameters(*vst3))
        vst3Names.add(param->getName(100));
    for (auto* param : pluginParameters(*lv2))
        lv2Names.add(param->getName(100));
    EXPECT_EQ(vst3Names.size(), 38);
    EXPECT_EQ(lv2Names, vst3Names);

    ASSERT_EQ(lv2->getNumPrograms(), vst3->getNumPrograms());
    std::multiset<juce::String> vst3Programs, lv2Programs;
    for (int i = 0; i < vst3->getNumPrograms(); ++i)
    {
        vst3Programs.insert(vst3->getProgramName(i));
        lv2Programs.insert(lv2->getProgramName(i));
    }
    EXPECT_EQ(lv2Programs, vst3Programs);
}

TEST_F(Lv2HostTest, SavedStateRestoresExactly)
{
    auto source = loadLv2();
    prepareStereo(*source);
    auto params = pluginParameters(*source);
    ASSERT_EQ(params.size(), 38);
    // A control moved before a preset is chosen must take the preset's value, in the host's view
    // too, or a restored session would move it back.
    params[27]->setValueNotifyingHost(0.9f);
    silentBlock(*source);
    source->setCurrentProgram(programNamed(*source, HostTest::load()->getProgramName(155)));
    params[0]->setValueNotifyingHost(0.37f);
    params[20]->setValueNotifyingHost(1.0f);
    params[30]->setValueNotifyingHost(0.61f);
    silentBlock(*source);
    juce::MemoryBlock saved;
    source->getStateInformation(saved);

    auto target = loadLv2();
    prepareStereo(*target);
    target->setStateInformation(saved.getData(), (int) saved.getSize());
    silentBlock(*target);

    // The host's view of every control, and the plug-in's own document with it (the saved state
    // holds both), come back unchanged. The sound is not compared: the modulation oscillators
    // run freely and their phase is no part of a saved state.
    EXPECT_EQ(values(*target), values(*source));
    juce::MemoryBlock resaved;
    target->getStateInformation(resaved);
    EXPECT_EQ(resaved, saved);
}
} // namespace
