/*
 * Drives the plug-in processor through prepareToPlay and processBlock and checks the audio, the
 * parameter snapshot, the heap use and the floating-point state that result. The comparing tests
 * fill a buffer with seeded noise, process it in place and hold the result against a second
 * processor's output or against the buffer's other channel. The heap test reads a counter kept per
 * thread, so it processes its blocks on the test's own thread. Internals such as the mono scratch
 * buffer, the keypads and the engine are reached through ProcessorInternals.
 */
#include "AllocationGuard.h"
#include "tests/common/ProcessorInternals.h"
#include "ProcessorFixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <xmmintrin.h>

namespace
{
constexpr double kRate = 48000.0;

juce::AudioProcessor::BusesLayout layoutOf(const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(in);
    layout.outputBuses.add(out);
    return layout;
}

// The same seed gives the same noise, which is what makes separate runs comparable. One generator
// runs on through the channels, so left and right get different samples.
void fillNoise(juce::AudioBuffer<float>& buffer, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(ch, i, dist(rng));
}

// Runs the whole buffer through the processor in blocks of `blockSize`.
void processInBlocks(VRXT590AudioProcessor& p, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The last block holds whatever remains: 4096 samples in blocks of 1000 give four full
        // blocks and one of 96.
        const int n = std::min(blockSize, buffer.getNumSamples() - start);
        // The view refers to the caller's samples instead of copying them, so each block's output
        // replaces its input in `buffer`.
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        p.processBlock(view, midi);
    }
}

// Selects program 0 as a known starting point; the tests do this before they set parameters of
// their own.
void useInit(VRXT590AudioProcessor& p)
{
    p.setCurrentProgram(0);
}
} // namespace

TEST_F(ProcessorTest, SnapshotPutsDelayAndPitchOnTheirGridsAndClampsRouting)
{
    useInit(*processor);
    processor->setParam("delayA", 123.45f);
    processor->setParam("pitchD", 1.001f);
    processor->setParam("routing", 3.0f);
    processor->setParam("vco2", 1.0f);
    const auto q = processor->readSnapshot();
    // As a float, 123.45 is slightly off, yet the comparison is exact in double. It holds only if
    // the snapshot rounds to steps of 1/40 ms: 123.45 * 40 = 4938. Pitch is likewise rounded to
    // thousandths, so 1.001f becomes 1001/1000.
    EXPECT_EQ(q.unit[0].delay[0], 4938.0 / 40.0);
    EXPECT_EQ(q.unit[1].pitch[1], 1001.0 / 1000.0);
    EXPECT_EQ(q.routing, 3);
    EXPECT_TRUE(q.unit[1].vco);
    EXPECT_FALSE(q.unit[0].vco);

    // The host may write raw values outside the choice range; the engine never sees them.
    ProcessorInternals::parameters(*processor).getRawParameterValue("routing")->store(7.4f);
    EXPECT_EQ(processor->readSnapshot().routing, 3);
    ProcessorInternals::parameters(*processor).getRawParameterValue("routing")->store(-2.0f);
    EXPECT_EQ(processor->readSnapshot().routing, 0);
}

TEST_F(ProcessorTest, MonoOutputIsTheMeanOfTheEngineChannels)
{
    ASSERT_TRUE(
        processor->setBusesLayout(layoutOf(juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    useInit(*processor);
    processor->setParam("delayA", 10.0f);
    processor->setParam("delayB", 20.0f);
    processor->setParam("delayC", 30.0f);
    processor->setParam("delayD", 40.0f);

    // Reference: a stereo engine fed the same mono signal on both sides.
    VRXT590AudioProcessor reference;
    useInit(reference);
    // Gives 10, 20, 30 and 40 ms, the same delays as set on the mono processor above; the two runs
    // may differ only in their bus layout.
    for (int c = 0; c < 4; ++c)
        reference.setParam(ids::delay[c], 10.0f * (float) (c + 1));

    processor->prepareToPlay(kRate, 256);
    reference.prepareToPlay(kRate, 256);

    juce::AudioBuffer<float> mono(1, 4096), stereo(2, 4096);
    fillNoise(mono, 7);
    stereo.copyFrom(0, 0, mono, 0, 0, 4096);
    stereo.copyFrom(1, 0, mono, 0, 0, 4096);

    // Blocks longer than announced make the mono scratch grow; it must still be right.
    processInBlocks(*processor, mono, 1000);
    processInBlocks(reference, stereo, 1000);
    EXPECT_GE(ProcessorInternals::monoScratch(*processor).getNumSamples(), 1000);
    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR(mono.getSample(0, i), 0.5f * (stereo.getSample(0, i) + stereo.getSample(1, i)), 1.0e-6f)
            << i;

    // `mono` now holds the output of the first pass. That does no harm, as only the size of the
    // scratch buffer is checked after this pass.
    processInBlocks(*processor, mono, 64);
    EXPECT_GE(ProcessorInternals::monoScratch(*processor).getNumSamples(), 1000); // never shrinks
}

TEST_F(ProcessorTest, MonoInStereoOutFeedsTheInputToBothSides)
{
    ASSERT_TRUE(
        processor->setBusesLayout(layoutOf(juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    useInit(*processor);
    processor->prepareToPlay(kRate, 512);

    // Zero delay, unity levels: both outputs follow the one input; whatever the host left in
    // channel 1 must not leak through.
    juce::AudioBuffer<float> buffer(2, 512);
    fillNoise(buffer, 3);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        // Clearing, adding the left channel and scaling by -3 leaves the right channel at -3 times
        // the left: 0.2 on the left puts -0.6 on the right. Any leak from it would make the two
        // outputs differ. The buffer is not refilled, so each round feeds on the left output of
        // the one before.
        buffer.applyGain(1, 0, 512, 0.0f);
        buffer.addFrom(1, 0, buffer, 0, 0, 512, 1.0f);
        buffer.applyGain(1, 0, 512, -3.0f); // garbage on the right
        processor->processBlock(buffer, midi);
    }
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ(buffer.getSample(0, i), buffer.getSample(1, i)) << i;
}

TEST_F(ProcessorTest, OutputDoesNotDependOnBlockSize)
{
    processor->setParam("delayA", 3.0f);
    processor->setParam("delayB", 7.5f);
    processor->setParam("pitchC", 1.5f);
    processor->setParam("regenD", 6.0f);
    processor->setParam("vco1", 1.0f);
    processor->setParam("depth1", 5.0f);
    processor->setParam("routing", 3.0f);
    // Every run below starts a new processor from this one saved state, so the block size is the
    // only thing that changes between them.
    const auto state = [&]
    {
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        return block;
    }();

    juce::AudioBuffer<float> input(2, 8192);
    fillNoise(input, 11);

    juce::AudioBuffer<float> reference;
    // The first size supplies the reference, so its place in the list matters. With 511 the 8192
    // samples split into 16 full blocks and a last one of 16, which also covers a change of block
    // length within a run.
    for (const int blockSize : {4096, 1, 64, 511})
    {
        VRXT590AudioProcessor p;
        p.setStateInformation(state.getData(), (int) state.getSize());
        p.prepareToPlay(kRate, blockSize);
        juce::AudioBuffer<float> buffer(input);
        processInBlocks(p, buffer, blockSize);
        if (reference.getNumSamples() == 0)
        {
            reference = buffer;
            continue;
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8192; ++i)
                ASSERT_NEAR(buffer.getSample(ch, i), reference.getSample(ch, i), 1.0e-5f)
                    << "block " << blockSize << " ch " << ch << " at " << i;
    }
}

TEST_F(ProcessorTest, ProcessBlockAllocatesNothingAndRestoresTheFloatingPointMode)
{
    processor->setParam("pitchA", 1.5f);
    processor->setParam("pitchB", 0.75f);
    processor->setParam("vco1", 1.0f);
    processor->setParam("vco2", 1.0f);
    processor->setParam("depth1", 5.0f);
    processor->setParam("routing", 3.0f);
    processor->setParam("regenA", 7.0f);
    processor->prepareToPlay(kRate, 512);

    {
        // Under ASan the guard hears the sanitizer's hooks, which see a realloc as a new block
        // and the old one freed.
#if defined(__SANITIZE_ADDRESS__)
        constexpr int kProbeEvents = 8;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        constexpr int kProbeEvents = 8;
#else
        constexpr int kProbeEvents = 7;
#endif
#else
        constexpr int kProbeEvents = 7;
#endif
        // The guard must see every kind of heap call, or the check below proves nothing. The
        // pointer goes through a volatile, so the compiler cannot drop a call.
        static void* volatile block;
        // Guards on a thread share one counter and do not nest: a new one resets the count, and
        // the end of any one stops the counting. The braces end this probe before the loop makes
        // its own guards.
        AllocationGuard probe;
        block = std::malloc(16);
        block = std::realloc(block, 4096);
        std::free(block);
        block = std::calloc(4, 4);
        std::free(block);
        block = new int(1);
        delete static_cast<int*>(block);
        // Without the sanitizer the seven events are malloc, realloc, free, calloc, free, new and
        // delete.
        ASSERT_EQ(probe.count(), kProbeEvents);
    }

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    // This reads the whole SSE control and status register, so the comparison covers its sticky
    // exception flags as well as the rounding and denormal modes.
    const unsigned before = _mm_getcsr();
    for (int block = 0; block < 50; ++block)
    {
        fillNoise(buffer, (unsigned) block);
        // The smallest normal float is about 1.18e-38, so this value can only be stored as a
        // denormal.
        buffer.setSample(0, 5, 1.0e-40f); // denormal input
        ProcessorInternals::keypad(*processor, 0).host.play(0);
        // Starts after the noise and the play request, so that only heap calls from processBlock
        // are counted. It ends with the round, which leaves the next round's setup uncounted too.
        AllocationGuard guard;
        processor->processBlock(buffer, midi);
        ASSERT_EQ(guard.count(), 0) << "block " << block;
        ASSERT_EQ(_mm_getcsr(), before);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
}

TEST_F(ProcessorTest, ZeroLengthBlockIsHandled)
{
    processor->prepareToPlay(kRate, 0);
    // A prepared block size of zero still leaves a scratch buffer of one sample.
    EXPECT_EQ(ProcessorInternals::monoScratch(*processor).getNumSamples(), 1);
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    processor->processBlock(empty, midi);
}

namespace
{
// A processor left in some state, then set again and prepared anew.
struct ReprepareCase
{
    const char* name;
    std::function<void(VRXT590AudioProcessor&)> before;             // settings while playing
    std::function<void(VRXT590AudioProcessor&)> after;              // settings for the new preparation
    // Left empty in cases that need no commands; the test checks for that before calling it.
    std::function<void(VRXT590AudioProcessor&)> commands = nullptr; // sent while playing
};

// Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal. The length comes from
// `a`, so `b` must be at least as long, and both need two channels.
bool sameBits(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch),
                        sizeof(float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

// A new preparation brings the processor back to where a fresh one starts: the same settings
// then give the same output, bit for bit.
TEST_F(ProcessorTest, PreparingAgainSoundsLikeAFreshInstance)
{
    constexpr int kBlock = 512;
    const ReprepareCase cases[] = {
        {"delay change", [](auto&) {}, [](auto& p) { p.setParam("delayA", 120.0f); }},
        {"pitch and vco",
         [](auto& p)
         {
             p.setParam("pitchA", 0.5f);
             p.setParam("depth1", 10.0f);
             p.setParam("speed1", 9.0f);
         },
         [](auto& p) { p.setParam("pitchA", 2.0f); }},
        {"lock-in loop playing", [](auto& p) { p.setParam("lockA", 1.0f); }, [](auto&) {},
         [](auto& p) { ProcessorInternals::engine(p).getUnit(0).loop(0); }},
        {"feedback ringing", [](auto& p) { p.setParam("regenB", 10.0f); },
         [](auto& p) { p.setParam("power", 0.0f); }},
    };

    juce::AudioBuffer<float> input(2, 24000);
    fillNoise(input, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VRXT590AudioProcessor fresh; // starts on the signature program
        // Both sets of settings are applied here as well, because `after` may change only some of
        // them: in the pitch case depth1 and speed1 stay as `before` left them. Both processors
        // thus end with equal settings and differ only in their history.
        c.before(fresh);
        c.after(fresh);
        fresh.prepareToPlay(kRate, kBlock);
        juce::AudioBuffer<float> expected(input);
        processInBlocks(fresh, expected, kBlock);

        VRXT590AudioProcessor used;
        // Prepared before the settings arrive, so that `before` acts on a processor already set up
        // to play. Noise from another seed then fills it with audio that would show in the
        // comparison if any of it survived.
        used.prepareToPlay(kRate, kBlock);
        c.before(used);
        juce::AudioBuffer<float> loud(2, 24000);
        fillNoise(loud, 4);
        processInBlocks(used, loud, kBlock);
        if (c.commands)
        {
            c.commands(used);
            processInBlocks(used, loud, kBlock);
        }
        c.after(used);
        // This second preparation is what the test is about. It follows `after`, so the processor
        // starts again with the final settings already in place, as the fresh one did.
        used.prepareToPlay(kRate, kBlock);
        juce::AudioBuffer<float> actual(input);
        processInBlocks(used, actual, kBlock);

        EXPECT_TRUE(sameBits(actual, expected));
    }
}
