#include "EngineTestUtil.h"

#include "engine/LockIn.h"
#include "engine/MemoryRead.h"
#include "engine/QuadEngine.h"
#include "engine/Unit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vrxt590;
using namespace enginetest;

namespace
{

// At a 40 kHz host rate every host sample makes exactly one internal sample, so the lock-in's
// output is visible sample by sample as the unit's last internal sample.
constexpr double kClockRate = 40000.0;
constexpr int kQuietLimit = 800; // 20 ms at 40 kHz

struct LockFixture
{
    std::unique_ptr<Unit> unit = preparedUnit(kClockRate);
    UnitParams p;

    LockFixture() { p.delay[0] = p.delay[1] = 0.0; }

    void block(int samples, float input = 0.0f)
    {
        unit->begin(p, false);
        for (int i = 0; i < samples; ++i)
            stepOne(input);
        unit->publishReadouts();
    }
    float stepOne(float input = 0.0f)
    {
        float o1 = 0.0f, o2 = 0.0f;
        unit->step(input, input, o1, o2, -1.0);
        return unit->getLastInternal(0);
    }
    // Records a 57 Hz tone (period 700 samples), so the memory holds well-defined crossings.
    void recordTone(int samples)
    {
        unit->begin(p, false);
        for (int i = 0; i < samples; ++i)
            stepOne(0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * i / 700.0)));
        unit->publishReadouts();
    }
    void lock()
    {
        p.lock[0] = true;
        block(0);
    }
    int64_t base() const { return static_cast<int64_t>(unit->getWriteIndex(0)) - kMaxDelaySamples; }
    float expectedAt(double offset) const
    {
        return readInterpolated(unit->getMemory(0), static_cast<double>(base()) + offset);
    }
    int mode() const { return unit->getCurrentLockMode(0); }
};

} // namespace

TEST(LockIn, ZeroCrossingSnap)
{
    std::vector<float> memory(kMemoryLength, 0.0f);
    struct Case
    {
        const char* name;
        int64_t at;
        std::vector<float> values;
        int64_t snap;
    };
    const Case cases[] = {
        {"smaller after the crossing", 1000, {0.5f, 0.2f, -0.1f}, 2},
        {"smaller before the crossing", 1000, {0.5f, 0.3f, -0.4f}, 1},
        {"rising from zero", 1000, {0.0f, 0.0f, 0.3f}, 1},
        {"negative to positive", 1000, {-0.2f, -0.1f, 0.05f}, 2},
        {"silence has no crossing", 1000, {}, 0},
        {"wraps past the end", kMemoryLength - 2, {0.3f, 0.2f, 0.1f, -0.05f}, 3},
        {"negative position wraps", -2, {0.3f, 0.2f, -0.3f}, 1},
    };
    for (const auto& c : cases)
    {
        std::fill(memory.begin(), memory.end(), 0.0f);
        for (size_t i = 0; i < c.values.size(); ++i)
            memory[wrapPosition(c.at + static_cast<int64_t>(i))] = c.values[i];
        EXPECT_EQ(snapToZeroCrossing(memory.data(), c.at), c.snap) << c.name;
    }
    // The search covers 1,199 samples and no more.
    std::fill(memory.begin(), memory.end(), 0.25f);
    memory[5000 + 1199] = -0.1f;
    EXPECT_EQ(snapToZeroCrossing(memory.data(), 5000), 1199);
    memory[5000 + 1199] = 0.25f;
    memory[5000 + 1200] = -0.1f;
    EXPECT_EQ(snapToZeroCrossing(memory.data(), 5000), 0);
}

TEST(LockIn, EngageFreezesTheMemoryAndFadesOut)
{
    LockFixture f;
    f.block(2000, 0.5f); // DC: the internal output settles at 0.5
    ASSERT_NEAR(f.unit->getLastInternal(0), 0.5f, 1e-3f);
    const float held = f.unit->getLastInternal(0);
    const int writeIndex = f.unit->getWriteIndex(0);
    f.lock();
    EXPECT_EQ(f.mode(), kLockStopped);
    EXPECT_EQ(f.unit->getCurrentLoopStart(0), 0);
    // Scanning from 1,400 samples before the write index: the DC has no crossing there.
    EXPECT_EQ(f.unit->getCurrentLoopEnd(0), 1038600);
    // (The input stays below the trigger threshold, or it would start a one-shot.)
    for (int k = 63; k >= 0; --k)
        ASSERT_EQ(f.stepOne(0.05f), static_cast<float>(k) * held / 64.0f) << k;
    EXPECT_EQ(f.stepOne(0.05f), 0.0f);
    // Frozen: the write index stands still and the input is not recorded.
    EXPECT_EQ(f.unit->getWriteIndex(0), writeIndex);
    EXPECT_EQ(f.unit->getMemory(0)[writeIndex], 0.0f);
    // The other channel keeps recording.
    EXPECT_GT(f.unit->getWriteIndex(1), writeIndex);
    f.unit->publishReadouts();
    EXPECT_EQ(f.unit->getUnitMode(0), kLockStopped);
    EXPECT_EQ(f.unit->getLoopEnd(0), 1038600);

    // Release: recording resumes at once where it stopped.
    f.p.lock[0] = false;
    f.block(1, 0.5f);
    EXPECT_EQ(f.mode(), kLockRecord);
    EXPECT_EQ(f.unit->getWriteIndex(0), writeIndex + 1);
    EXPECT_NE(f.unit->getMemory(0)[writeIndex], 0.0f);
}

TEST(LockIn, LockingAFreshUnitLoopsSilence)
{
    LockFixture f;
    f.lock();
    f.unit->loop(0);
    f.block(5000);
    EXPECT_EQ(f.mode(), kLockLooping);
    EXPECT_EQ(f.unit->getLastInternal(0), 0.0f);
}

TEST(LockIn, CommandsAreCountedPerBlockAndIgnoredWhileRecording)
{
    LockFixture f;
    f.recordTone(50000);
    // Sent while recording: consumed without effect, not kept for later.
    f.unit->play(0);
    f.unit->loop(0);
    f.block(10);
    f.lock();
    EXPECT_EQ(f.mode(), kLockStopped);

    // Two presses between blocks act as one.
    f.unit->setLoopStart(0, 1000000);
    f.unit->setLoopEnd(0, 1030000);
    f.unit->play(0);
    f.unit->play(0);
    f.block(0);
    EXPECT_EQ(f.mode(), kLockOneShot);
    EXPECT_EQ(f.unit->getPlayPosition(0), static_cast<double>(f.unit->getCurrentLoopStart(0)));
    f.block(100);
    const double position = f.unit->getPlayPosition(0);
    f.block(0); // nothing new: playback goes on
    EXPECT_EQ(f.unit->getPlayPosition(0), position);

    // A loop command turns the one-shot into a loop from the start; a second one does not restart.
    f.unit->loop(0);
    f.block(0);
    EXPECT_EQ(f.mode(), kLockLooping);
    EXPECT_EQ(f.unit->getPlayPosition(0), static_cast<double>(f.unit->getCurrentLoopStart(0)));
    f.block(100);
    f.unit->loop(0);
    f.block(0);
    EXPECT_EQ(f.unit->getPlayPosition(0), f.unit->getCurrentLoopStart(0) + 100.0);
}

TEST(LockIn, LoopPointRequests)
{
    LockFixture f;
    f.recordTone(60000);
    f.lock();

    // The read-out follows the request at once, before any block.
    f.unit->setLoopStart(0, 1012345);
    EXPECT_EQ(f.unit->getLoopStart(0), 1012345);
    f.block(0);
    const int64_t start = f.unit->getLoopStart(0);
    EXPECT_GE(start, 1012345);
    EXPECT_LT(start, 1012345 + 700);
    // Moved next to a zero crossing of the recorded tone.
    const float* memory = f.unit->getMemory(0);
    const float here = memory[wrapPosition(f.base() + start)];
    const float before = memory[wrapPosition(f.base() + start - 1)];
    const float after = memory[wrapPosition(f.base() + start + 1)];
    EXPECT_TRUE((before <= 0.0f) != (after <= 0.0f) || here == 0.0f);
    EXPECT_LT(std::fabs(here), 0.01f);

    // The newest request wins; each is taken once.
    f.unit->setLoopEnd(0, 1015000);
    f.unit->setLoopEnd(0, 1016000);
    f.block(0);
    const int64_t end = f.unit->getLoopEnd(0);
    EXPECT_GE(end, 1016000);
    EXPECT_LT(end, 1016000 + 700);
    EXPECT_EQ(f.unit->loopEndRequest[0].load(), -1);

    // Negative requests other than -1 are ignored.
    f.unit->setLoopEnd(0, -7);
    f.block(0);
    EXPECT_EQ(f.unit->getLoopEnd(0), end);

    // Above the top: limited to 1,039,999, which in silence (recorded zeros) stays put.
    LockFixture g;
    g.lock();
    g.unit->setLoopStart(0, 2000000);
    g.block(0);
    EXPECT_EQ(g.unit->getLoopStart(0), 1039999);
    // No crossing within 1,199 samples: the offset is kept as asked.
    g.unit->setLoopEnd(0, 123456);
    g.block(0);
    EXPECT_EQ(g.unit->getLoopEnd(0), 123456);
}

TEST(LockIn, PlaybackForwardsBackwardsAndLooped)
{
    // Points are asked for whole periods of the recorded tone apart, so both snap to crossings of
    // the same phase and the span between them stays whole periods (within a sample: the tone's
    // samples at its crossings are rounding residue of either sign).
    constexpr int64_t kFirstRequest = 1000000;
    constexpr int64_t kTonePeriod = 700;
    constexpr double kSpanSlack = 1.0;
    struct Case
    {
        const char* name;
        int from; // start, in periods after the first request
        int to;   // end, likewise
        double pitch;
        bool loop;
        double step; // expected playback step
        int length;  // internal samples until the end is reached
    };
    const Case cases[] = {
        {"one-shot forwards", 0, 1, 1.0, false, 1.0, 700},
        {"one-shot at double speed", 0, 1, 2.0, false, 2.0, 350},
        {"one-shot at half speed", 0, 1, 0.5, false, 0.5, 1400},
        {"one-shot backwards ignores pitch", 1, 0, 2.0, false, -1.0, 700},
        {"loop forwards", 0, 2, 1.0, true, 1.0, 1400},
        {"loop backwards", 1, 0, 0.75, true, -1.0, 700},
        {"start equal to end plays one sample", 0, 0, 1.0, false, 1.0, 1},
    };
    for (const auto& c : cases)
    {
        LockFixture f;
        f.recordTone(60000);
        f.p.pitch[0] = c.pitch;
        f.lock();
        // Requests are snapped to crossings; read the points back as applied.
        f.unit->setLoopStart(0, kFirstRequest + c.from * kTonePeriod);
        f.unit->setLoopEnd(0, kFirstRequest + c.to * kTonePeriod);
        f.block(0);
        const int64_t start = f.unit->getCurrentLoopStart(0);
        const int64_t end = f.unit->getCurrentLoopEnd(0);
        ASSERT_NEAR(static_cast<double>(end - start), static_cast<double>((c.to - c.from) * kTonePeriod),
                    kSpanSlack)
            << c.name;
        const int expectedLength = std::max(
            1, static_cast<int>(std::ceil(std::fabs(static_cast<double>(end - start)) / std::fabs(c.step))));
        ASSERT_NEAR(expectedLength, c.length, std::ceil(kSpanSlack / std::fabs(c.step))) << c.name;
        if (c.loop)
            f.unit->loop(0);
        else
            f.unit->play(0);
        f.unit->begin(f.p, false);
        float last = 0.0f;
        for (int k = 0; k < expectedLength; ++k)
        {
            last = f.stepOne();
            ASSERT_EQ(last, f.expectedAt(static_cast<double>(start) + k * c.step)) << c.name << " " << k;
        }
        if (c.loop)
        {
            EXPECT_EQ(f.mode(), kLockLooping) << c.name;
            EXPECT_EQ(f.stepOne(), f.expectedAt(static_cast<double>(start)))
                << c.name << ": back to the start";
        }
        else
        {
            // Stopped, fading from the last sample played.
            EXPECT_EQ(f.mode(), kLockStopped) << c.name;
            EXPECT_EQ(f.stepOne(), 63.0f * last / 64.0f) << c.name;
        }
    }
}

TEST(LockIn, InputTriggerAndRearming)
{
    LockFixture f;
    f.recordTone(60000);
    f.lock(); // locked while armed: the first loud sample fires
    const double start = static_cast<double>(f.unit->getCurrentLoopStart(0));
    f.unit->begin(f.p, false);
    for (int i = 0; i < 100; ++i)
        f.stepOne(0.05f);
    EXPECT_EQ(f.mode(), kLockStopped);
    f.stepOne(0.2f);
    EXPECT_EQ(f.mode(), kLockOneShot);
    EXPECT_EQ(f.unit->getPlayPosition(0), start + 1.0);

    // Not re-armed yet: 800 quiet samples are not enough.
    for (int i = 0; i < kQuietLimit; ++i)
        f.stepOne(0.01f);
    const double before = f.unit->getPlayPosition(0);
    f.stepOne(0.5f);
    EXPECT_EQ(f.unit->getPlayPosition(0), before + 1.0);

    // A sample between the thresholds restarts the quiet count.
    for (int i = 0; i < 500; ++i)
        f.stepOne(0.01f);
    f.stepOne(0.1f);
    for (int i = 0; i < 500; ++i)
        f.stepOne(0.01f);
    const double mid = f.unit->getPlayPosition(0);
    f.stepOne(0.5f);
    EXPECT_EQ(f.unit->getPlayPosition(0), mid + 1.0);

    // More than 20 ms of quiet re-arms it, and the next loud sample restarts from the start.
    for (int i = 0; i <= kQuietLimit; ++i)
        f.stepOne(0.01f);
    f.stepOne(0.5f);
    EXPECT_EQ(f.unit->getPlayPosition(0), start + 1.0);
}

TEST(LockIn, TriggerFollowsTheInputLevelAndSparesLoops)
{
    struct Case
    {
        float inputKnob;
        float input;
        bool fires;
    };
    const Case cases[] = {
        {5.0f, 0.2f, true}, {5.0f, 0.12f, false}, {10.0f, 0.02f, true}, {0.0f, 1.0f, false}};
    for (const auto& c : cases)
    {
        LockFixture f;
        f.p.in[0] = c.inputKnob;
        f.lock();
        f.block(1, c.input);
        EXPECT_EQ(f.mode() == kLockOneShot, c.fires) << c.inputKnob << " " << c.input;
    }

    // A looping channel ignores the input; a one-shot started by play while armed restarts.
    LockFixture f;
    f.lock();
    f.unit->loop(0);
    f.block(100, 0.9f);
    EXPECT_EQ(f.mode(), kLockLooping);
    f.unit->play(0);
    f.block(50, 0.0f);
    EXPECT_EQ(f.mode(), kLockOneShot);
    EXPECT_EQ(f.unit->getPlayPosition(0), 50.0);
    f.block(1, 0.9f);
    EXPECT_EQ(f.unit->getPlayPosition(0), 1.0);
}

TEST(LockIn, EngineTakesCommandsAndPublishesInEmptyBlocks)
{
    auto engine = preparedEngine(48000.0);
    QuadParams p;
    p.unit[1].lock[1] = true; // channel D
    engine->process(nullptr, nullptr, 0, p);
    EXPECT_EQ(engine->getLockMode(3), kLockStopped);
    EXPECT_EQ(engine->getLoopEnd(3), 1038600);
    EXPECT_EQ(engine->getLockMode(2), kLockRecord);
    engine->getUnit(1).loop(1);
    engine->process(nullptr, nullptr, 0, p);
    EXPECT_EQ(engine->getLockMode(3), kLockLooping);
    EXPECT_EQ(engine->getUnit(0).getUnitMode(1), kLockRecord); // unit 0 untouched

    // A new preparation returns to recording; the lock still on engages again on the next block.
    engine->prepare(48000.0);
    EXPECT_EQ(engine->getUnit(1).getCurrentLockMode(1), kLockRecord);
    engine->process(nullptr, nullptr, 0, p);
    EXPECT_EQ(engine->getLockMode(3), kLockStopped);
}
