#include "DirectController.h"

#include "processor/FactoryPresets.h"
#include "processor/ParameterTable.h"

#include <atomic>
#include <optional>
#include <string>
#include <mutex>
#include <thread>

namespace
{
// The plug-in's own parameter values, read from the state it saves (plain values by ID).
std::map<juce::String, double> pluginValues(juce::AudioPluginInstance& p)
{
    auto xml = HostTest::pluginStateXml(p);
    std::map<juce::String, double> values;
    for (auto* e : xml->getChildWithTagNameIterator("PARAM"))
        values[e->getStringAttribute("id")] = e->getDoubleAttribute("value");
    return values;
}

// Normalised value of a plain value, by the parameter's kind.
double normalisedFor(const vrxt590::params::Param& param, double plain)
{
    using vrxt590::params::Kind;
    if (const auto* kind = vrxt590::params::floatKind(param.kind))
        return juce::NormalisableRange<double>(kind->start, kind->end, kind->step, kind->skew)
            .convertTo0to1(plain);
    if (param.kind == Kind::kRouting)
        return plain / vrxt590::kLastRouting;
    return plain; // switches
}

// The first parameter the host shows at another value than the plug-in holds, or nothing.
std::optional<std::string> hostViewMismatch(juce::AudioPluginInstance& p)
{
    const auto values = pluginValues(p);
    const auto params = HostTest::pluginParameters(p);
    if ((int) params.size() != vrxt590::params::kCount)
        return "the host lists " + std::to_string(params.size()) + " parameters";
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& param = vrxt590::params::kTable[i];
        const auto it = values.find(param.id);
        if (it == values.end())
            return std::string(param.id) + " is not in the plug-in's state";
        const auto expected = normalisedFor(param, it->second);
        if (std::abs(params[i]->getValue() - expected) > 1.0e-4)
            return std::string(param.id) + ": the host shows " + std::to_string(params[i]->getValue()) +
                   ", the plug-in holds " + std::to_string(it->second) + " (" + std::to_string(expected) +
                   ")";
    }
    return std::nullopt;
}

bool hostViewMatchesPlugin(juce::AudioPluginInstance& p)
{
    return !hostViewMismatch(p);
}

// Asserts that every parameter the host shows equals what the plug-in holds.
void expectHostViewMatchesPlugin(juce::AudioPluginInstance& p)
{
    const auto mismatch = hostViewMismatch(p);
    EXPECT_FALSE(mismatch) << *mismatch;
}
} // namespace

TEST_F(HostTest, ProgramListAsTheHostSeesIt)
{
    auto p = load();
    ASSERT_EQ(p->getNumPrograms(), 201);
    EXPECT_EQ(p->getCurrentProgram(), 1);
    EXPECT_EQ(p->getProgramName(0), "INIT");
    EXPECT_EQ(p->getProgramName(1), "STARFIELD");
    EXPECT_EQ(p->getProgramName(94), "ROTARY");
    EXPECT_EQ(p->getProgramName(200), "WIDE DOUBLE");
    expectHostViewMatchesPlugin(*p);
}

TEST_F(HostTest, ProgramChosenByTheHostReachesTheHostsParameterView)
{
    auto p = load();
    p->prepareToPlay(kSampleRate, kBlockSize);
    juce::AudioBuffer<float> block(2, kBlockSize);
    juce::MidiBuffer midi;
    for (const int program : {155, 0, 161, 94})
    {
        SCOPED_TRACE(program);
        p->setCurrentProgram(program);
        EXPECT_EQ(p->getCurrentProgram(), program);
        // The host is told to re-read every value once its call has returned.
        EXPECT_TRUE(waitUntil([&] { return hostViewMatchesPlugin(*p); }));
        expectHostViewMatchesPlugin(*p);
        block.clear();
        p->processBlock(block, midi);
        expectHostViewMatchesPlugin(*p);
    }
}

namespace
{
struct Transport : juce::AudioPlayHead
{
    bool playing = false;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(playing);
        return info;
    }
};
} // namespace

// A host picks a program, runs its message loop for a while, sets a parameter and processes.
// The parameter keeps the host's value, everything else keeps the program's, whatever the wait
// and whether or not the transport runs (the wrapper then hands values over with the blocks).
TEST_F(HostTest, ValueSetAfterAProgramChangeStays)
{
    for (const bool playing : {false, true})
        for (const int waitMs : {0, 5, 20, 200})
        {
            SCOPED_TRACE(juce::String(waitMs) + " ms, " + (playing ? "playing" : "stopped"));
            auto p = load();
            Transport transport;
            transport.playing = playing;
            p->setPlayHead(&transport);
            p->prepareToPlay(kSampleRate, kBlockSize);
            juce::AudioBuffer<float> block(2, kBlockSize);
            juce::MidiBuffer midi;

            p->setCurrentProgram(155);
            if (waitMs > 0)
                pumpMessages(waitMs);
            auto* delay = parameterNamed(*p, "Ch.A Delay");
            delay->setValueNotifyingHost(delay->getValueForText("250"));
            for (int i = 0; i < 8; ++i)
            {
                block.clear();
                p->processBlock(block, midi);
                pumpMessages(5);
            }

            EXPECT_EQ(p->getCurrentProgram(), 155);
            EXPECT_EQ(delay->getCurrentValueAsText(), "250.000");
            EXPECT_DOUBLE_EQ(pluginValues(*p).at("delayA"), 250.0);
            expectHostViewMatchesPlugin(*p);
            // The program itself, applied once: its other values are untouched.
            const auto& program = factoryPresetTable()[155];
            const auto values = pluginValues(*p);
            EXPECT_NEAR(values.at("delayB"), program.settings.unit[0].delay[1], 0.0125);
            EXPECT_NEAR(values.at("delayC"), program.settings.unit[1].delay[0], 0.0125);
            EXPECT_NEAR(values.at("regenA"), program.settings.unit[0].regen[0], 0.005);
            p->setPlayHead(nullptr);
        }
}

TEST_F(HostTest, StateRestoresThroughTheHost)
{
    auto a = load();
    a->setCurrentProgram(155);
    auto* delay = parameterNamed(*a, "Ch.A Delay");
    delay->setValueNotifyingHost(delay->getValueForText("321.5"));
    juce::MemoryBlock saved;
    a->getStateInformation(saved);

    // A fresh instance starts at program 1, so 155 and the edited delay can only come from the
    // saved state.
    auto b = load();
    b->setStateInformation(saved.getData(), (int) saved.getSize());
    EXPECT_EQ(b->getCurrentProgram(), 155);
    EXPECT_EQ(parameterNamed(*b, "Ch.A Delay")->getCurrentValueAsText(), "321.500");
    expectHostViewMatchesPlugin(*b);
}

namespace
{
// A component handler that locks as Ardour's does: the host holds a lock of its own (not
// recursive) across its setParamNormalized call and takes it again in restartComponent. A restart
// from inside that call, on the calling thread, would wait for ever; it is counted instead.
class LockingHandler : public Steinberg::Vst::IComponentHandler
{
public:
    // The host's call, made with its lock held.
    template <typename Call>
    void hostCall(Call&& call)
    {
        const std::lock_guard<std::mutex> hold(lock);
        caller = std::this_thread::get_id();
        call();
        caller = std::thread::id();
    }

    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
    {
        if (caller.load() == std::this_thread::get_id())
        {
            ++restartsInsideTheCall;
            return Steinberg::kResultOk;
        }
        const std::lock_guard<std::mutex> hold(lock);
        if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
            ++valueRestarts;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = static_cast<Steinberg::Vst::IComponentHandler*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by the test, which outlives the controller.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
    Steinberg::uint32 PLUGIN_API release() override { return 1000; }

    std::atomic<int> restartsInsideTheCall{0}, valueRestarts{0};

private:
    std::mutex lock;
    std::atomic<std::thread::id> caller{};
};
} // namespace

// A host that chooses a program through the program parameter gets its call back before it is
// asked to re-read the values: the plug-in never calls it back from inside the call.
TEST_F(HostTest, ProgramChosenByTheHostCallsTheHostBackOnlyAfterItsCallReturns)
{
    auto p = load();
    LockingHandler handler; // outlives the controller, which lets go of it when it is destroyed
    DirectController controller(*p);
    ASSERT_EQ(controller->setComponentHandler(&handler), Steinberg::kResultOk);
    const auto programId = controller.programParameter();
    const auto& program = factoryPresetTable()[155];

    Steinberg::tresult result = Steinberg::kResultFalse;
    handler.hostCall([&] { result = controller->setParamNormalized(programId, 155.0 / 200.0); });
    EXPECT_EQ(result, Steinberg::kResultOk);
    EXPECT_EQ(handler.restartsInsideTheCall, 0);
    EXPECT_TRUE(waitUntil([&] { return handler.valueRestarts > 0; })) << "the host was never told to re-read";
    EXPECT_NEAR(pluginValues(*p).at("delayC"), program.settings.unit[1].delay[0], 0.0125);
}
