/*
 * Plays audio through the built plug-in as a host does, setting parameters by name and reading
 * only what `processBlock` returns. `prepared` fixes the bus layout, then the program, then the
 * rate, and the tests set their own values on top of that. `impulseResponse` and `peakIndex` then
 * turn a delay setting into a sample position that can be compared with rate times time.
 * Processing is in place, so a block holds input before the call and output after it.
 */
#include "HostFixture.h"

namespace
{
using Set = juce::AudioChannelSet;

// Takes the host's 0 to 1 scale, unlike `setPlain`, which takes the displayed value. A misspelt
// name throws and so fails the test, instead of leaving the parameter silently unchanged.
void setNamed(juce::AudioPluginInstance& p, const juce::String& name, float normalised)
{
    auto* param = HostTest::parameterNamed(p, name);
    if (param == nullptr)
        throw std::runtime_error(("no parameter " + name).toStdString());
    param->setValueNotifyingHost(normalised);
}

// Sets a plain value through the parameter's own text conversion, as a host's text entry does.
void setPlain(juce::AudioPluginInstance& p, const juce::String& name, const juce::String& text)
{
    auto* param = HostTest::parameterNamed(p, name);
    if (param == nullptr)
        throw std::runtime_error(("no parameter " + name).toStdString());
    param->setValueNotifyingHost(param->getValueForText(text));
}

// An instance on the INIT program (unity levels, no feedback) with the given layout.
std::unique_ptr<juce::AudioPluginInstance> prepared(const Set& in, const Set& out, double rate = 48000.0)
{
    auto p = HostTest::load(rate);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    if (!p->setBusesLayout(layout))
        throw std::runtime_error("layout refused");
    // The program is loaded before a test sets its own parameters, since loading one afterwards
    // would replace them.
    p->setCurrentProgram(0);
    p->prepareToPlay(rate, HostTest::kBlockSize);
    return p;
}

// Feeds an impulse on every input channel and returns `length` samples of output.
juce::AudioBuffer<float> impulseResponse(juce::AudioPluginInstance& p, int length)
{
    // Input and output share the block, so it needs the larger of the two counts: mono to stereo
    // takes two channels although only the first carries input.
    const int channels = std::max(p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    juce::AudioBuffer<float> out(p.getTotalNumOutputChannels(), length);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += HostTest::kBlockSize)
    {
        // The last block is shortened when `length` is not a multiple of the block size, which
        // keeps `copyFrom` inside `out`.
        const int n = std::min(HostTest::kBlockSize, length - start);
        juce::AudioBuffer<float> block(channels, n);
        block.clear();
        if (start == 0)
            for (int ch = 0; ch < p.getTotalNumInputChannels(); ++ch)
                block.setSample(ch, 0, 1.0f);
        p.processBlock(block, midi);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom(ch, start, block, ch, 0, n);
    }
    return out;
}

// On equal magnitudes the earliest sample wins, and a silent channel gives 0, so a missing echo
// shows up as a wrong position.
int peakIndex(const juce::AudioBuffer<float>& b, int channel)
{
    int best = 0;
    for (int i = 1; i < b.getNumSamples(); ++i)
        if (std::abs(b.getSample(channel, i)) > std::abs(b.getSample(channel, best)))
            best = i;
    return best;
}
} // namespace

TEST_F(HostTest, EchoArrivesAtTheSetDelayAtEveryRate)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        auto p = prepared(Set::stereo(), Set::stereo(), rate);
        for (const char* name : {"Ch.A Delay", "Ch.B Delay", "Ch.C Delay", "Ch.D Delay"})
            setPlain(*p, name, "250");
        // 0.4 s leaves room after the 0.25 s echo. At 44.1 kHz that is 17640 samples, with the
        // peak expected near 11025.
        const auto out = impulseResponse(*p, (int) (rate * 0.4));
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NEAR(peakIndex(out, ch), rate * 0.25, 2.0) << rate << " ch " << ch;
            EXPECT_GT(std::abs(out.getSample(ch, peakIndex(out, ch))), 0.2f);
        }
    }
}

TEST_F(HostTest, EveryLayoutAndRoutingSoundsAndStaysFinite)
{
    struct Layout
    {
        Set in, out;
    };
    const Layout layouts[] = {
        {Set::mono(), Set::mono()}, {Set::mono(), Set::stereo()}, {Set::stereo(), Set::stereo()}};
    // The four values are equal steps over the parameter's 0 to 1 range. A new instance for each
    // combination keeps the echoes of one from reaching the next.
    for (const auto& l : layouts)
        for (const float routing : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f})
        {
            auto p = prepared(l.in, l.out);
            setNamed(*p, "Routing", routing);
            // This is the shortest of the four delays, 960 samples at 48 kHz. The silence check
            // below stops at 900, which leaves 60 samples for filter ringing ahead of the echo.
            setPlain(*p, "Ch.A Delay", "20");
            setPlain(*p, "Ch.B Delay", "30");
            setPlain(*p, "Ch.C Delay", "40");
            setPlain(*p, "Ch.D Delay", "50");
            setPlain(*p, "Ch.A Feedback", "4");
            const auto out = impulseResponse(*p, 48000);
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
            {
                SCOPED_TRACE(l.in.getDescription() + " -> " + l.out.getDescription() + " routing " +
                             juce::String(routing) + " ch " + juce::String(ch));
                float peak = 0.0f;
                for (int i = 0; i < out.getNumSamples(); ++i)
                {
                    // This has to come before the peak is updated: `std::max(peak, NaN)` returns
                    // `peak`, so a NaN would otherwise pass unnoticed.
                    ASSERT_TRUE(std::isfinite(out.getSample(ch, i)));
                    peak = std::max(peak, std::abs(out.getSample(ch, i)));
                }
                EXPECT_GT(peak, 0.05f);
                EXPECT_LT(peak, 4.0f);
                // Nothing arrives before the shortest delay.
                EXPECT_LT(out.getMagnitude(ch, 0, 900), 1.0e-3f);
            }
        }
}

TEST_F(HostTest, MonoToStereoCopiesTheInputToBothEngineSides)
{
    auto p = prepared(Set::mono(), Set::stereo());
    // With all four delays equal, both sides should peak at 100 ms, or 4800 samples, and match
    // sample by sample whichever channel feeds which output.
    for (const char* name : {"Ch.A Delay", "Ch.B Delay", "Ch.C Delay", "Ch.D Delay"})
        setPlain(*p, name, "100");
    const auto out = impulseResponse(*p, 9600);
    EXPECT_NEAR(peakIndex(out, 0), 4800, 2);
    EXPECT_NEAR(peakIndex(out, 1), 4800, 2);
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_NEAR(out.getSample(0, i), out.getSample(1, i), 1.0e-5f) << i;
}

TEST_F(HostTest, HostBypassPassesInputAndKeepsTheEchoes)
{
    auto p = prepared(Set::mono(), Set::stereo());
    setPlain(*p, "Ch.A Delay", "200");
    setPlain(*p, "Ch.B Delay", "200");
    setPlain(*p, "Ch.C Delay", "200");
    setPlain(*p, "Ch.D Delay", "200");
    auto* bypass = parameterNamed(*p, "Bypass");
    ASSERT_NE(bypass, nullptr);

    juce::MidiBuffer midi;
    // Two channels although the input is mono: the input goes into channel 0, and channel 1 is
    // there for the right output.
    juce::AudioBuffer<float> block(2, kBlockSize);
    block.clear();
    block.setSample(0, 0, 1.0f);
    p->processBlock(block, midi); // the impulse goes into the memories

    bypass->setValueNotifyingHost(1.0f);
    // The block still holds the output of the previous call. Without clearing, that would be fed
    // back in as new input.
    block.clear();
    block.setSample(0, 10, 0.5f);
    p->processBlock(block, midi);
    EXPECT_FLOAT_EQ(block.getSample(0, 10), 0.5f);         // input passes
    EXPECT_EQ(block.getMagnitude(1, 0, kBlockSize), 0.0f); // right side silent

    bypass->setValueNotifyingHost(0.0f);
    float echo = 0.0f;
    // 200 ms are 9600 samples at 48 kHz, so these blocks have to reach past that point for the
    // echo to be caught.
    for (int i = 0; i < 30; ++i)
    {
        block.clear();
        p->processBlock(block, midi);
        echo = std::max(echo, block.getMagnitude(0, 0, kBlockSize));
    }
    EXPECT_GT(echo, 0.2f); // the echo stored before the bypass still arrives
}

// A host starts a new session with releaseResources and prepareToPlay (the plug-in sees
// setActive false, then true). The framework's host skips a prepareToPlay at an unchanged rate and
// block size while still active, so the release is what reaches the plug-in. After it the
// plug-in sounds exactly like a fresh instance set the same way.
TEST_F(HostTest, ReleaseAndPrepareAgainSoundsLikeAFreshInstance)
{
    // The noise depends on the seed alone, so two calls with the same seed give identical input.
    auto noiseBlock = [](juce::AudioBuffer<float>& b, int seed)
    {
        juce::Random random(seed);
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                b.setSample(ch, i, random.nextFloat() - 0.5f);
    };
    auto play = [&](juce::AudioPluginInstance& p, int blocks, int seed)
    {
        juce::AudioBuffer<float> out(2, blocks * kBlockSize);
        juce::MidiBuffer midi;
        for (int k = 0; k < blocks; ++k)
        {
            // Each block gets its own seed, `seed + k`. Both compared runs start from 100 and so
            // receive the same 40 blocks.
            juce::AudioBuffer<float> block(2, kBlockSize);
            noiseBlock(block, seed + k);
            p.processBlock(block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom(ch, k * kBlockSize, block, ch, 0, kBlockSize);
        }
        return out;
    };
    constexpr int kSignature = 1;

    auto fresh = load();
    fresh->setCurrentProgram(kSignature);
    setPlain(*fresh, "Ch.A Delay", "120");
    fresh->prepareToPlay(kSampleRate, kBlockSize);
    const auto expected = play(*fresh, 40, 100);

    auto used = load();
    used->setCurrentProgram(kSignature);
    used->prepareToPlay(kSampleRate, kBlockSize);
    const auto before = play(*used, 60, 1);
    ASSERT_GT(before.getMagnitude(0, before.getNumSamples()), 0.01f); // the session really played
    // The delay is in place before `prepareToPlay`, as it was for the fresh instance. Both
    // sessions thus begin with the same settings, and only leftover state could set them apart.
    setPlain(*used, "Ch.A Delay", "120");
    used->releaseResources();
    used->prepareToPlay(kSampleRate, kBlockSize);
    const auto actual = play(*used, 40, 100);

    // The comparison is exact, so anything carried over from the first 60 blocks that reaches the
    // output fails the test, however small it is.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ(actual.getSample(ch, i), expected.getSample(ch, i)) << "ch " << ch << " at " << i;
}
