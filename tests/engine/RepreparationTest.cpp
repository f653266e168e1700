/*
 * Checks that preparing an engine again wipes everything it played before. For each case and rate,
 * one engine goes straight from its preparation to the `after` settings. A second one first plays
 * `before` on loud noise, takes the case's commands if there are any, and is prepared again. Both
 * then pass through playAfterPreparation with the same input, and their samples and read-outs are
 * compared exactly. The fresh engine supplies the expected values, so none are stored here.
 */
#include "EngineTestUtil.h"

#include "engine/QuadEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace vrxt590;
using namespace enginetest;

namespace
{

constexpr double kRate = 48000.0;
constexpr double kOtherRate = 96000.0;
constexpr int kBlock = 512;
constexpr size_t kBefore = 24000; // half a second played before the new preparation
constexpr size_t kAfter = 24000;

// A state the engine is left in, then the settings it is prepared again with.
struct RepreparationCase
{
    std::string name;
    QuadParams before;
    QuadParams after;
    std::function<void(QuadEngine&)> commands; // sent while playing `before`
};

// Base settings that the delay and feedback cases copy and then alter; fields not set here keep
// the defaults of QuadParams.
QuadParams starfield()
{
    QuadParams p;
    for (int u = 0; u < 2; ++u)
    {
        auto& unit = p.unit[u];
        unit.in[0] = unit.in[1] = 4.8f;
        unit.speed = 2.2f;
        unit.depth = 0.35f;
        unit.output = 4.3f;
        unit.vco = true;
        unit.delay[0] = unit.delay[1] = 468.75;
    }
    p.unit[0].regen[0] = 8.0f;
    p.unit[0].pitch[1] = 1.498;
    p.unit[1].pitch[0] = 1.335;
    p.routing = kRoutingPing;
    return p;
}

std::vector<RepreparationCase> cases()
{
    std::vector<RepreparationCase> list;

    // Only one delay differs, 468.75 before and 120 after, so an engine still holding the old
    // delay would start the new playback differently from a fresh one.
    QuadParams shorter = starfield();
    shorter.unit[0].delay[0] = 120.0;
    list.push_back({"delay change", starfield(), shorter, nullptr});

    QuadParams pitched;
    for (auto& unit : pitched.unit)
    {
        unit.delay[0] = 30.0;
        unit.delay[1] = 45.0;
        unit.pitch[0] = 0.5;
        unit.pitch[1] = 2.0;
    }
    // One channel moves from 0.5 to 0.75 while the other three keep their pitch, so both changed
    // and unchanged pitches are covered.
    QuadParams repitched = pitched;
    repitched.unit[0].pitch[0] = 0.75;
    list.push_back({"pitch", pitched, repitched, nullptr});

    QuadParams vco;
    for (auto& unit : vco.unit)
    {
        unit.vco = true;
        unit.depth = 10.0f;
        unit.speed = 9.0f;
        unit.delay[0] = unit.delay[1] = 20.0;
    }
    // With the link off, only the first unit's speed changes; the phases of both units are
    // compared as read-outs.
    vco.link = false;
    QuadParams slower = vco;
    slower.unit[0].speed = 2.0f;
    list.push_back({"vco", vco, slower, nullptr});

    QuadParams locked;
    locked.unit[0].delay[0] = 50.0;
    locked.unit[0].lock[0] = true;
    // The settings are the same on both sides, so lock stays on across the preparation. The fresh
    // engine never gets the commands, so the loop and its start at 4000 must both be gone.
    list.push_back({"lock-in loop playing", locked, locked,
                    [](QuadEngine& e)
                    {
                        e.getUnit(0).setLoopStart(0, 4000);
                        e.getUnit(0).loop(0);
                    }});

    QuadParams ringing = starfield();
    ringing.unit[0].regen[0] = ringing.unit[0].regen[1] = 9.5f;
    ringing.unit[1].regen[0] = 9.0f;
    ringing.unit[0].delay[1] = 60.0;
    // The old settings feed back strongly, and the new ones also switch power and dual, so
    // leftovers are looked for under a different signal path.
    QuadParams quiet = ringing;
    quiet.power = false;
    quiet.dual = true;
    list.push_back({"feedback ringing", ringing, quiet, nullptr});
    return list;
}

// Everything the engine reports besides its samples. Loop points are stored in pairs, start at 2 *
// c and end at 2 * c + 1, so channel 3 uses entries 6 and 7.
struct Readouts
{
    float peaks[4];
    float vcoPhases[2];
    int lockModes[4];
    int64_t loopPoints[8];
};

Readouts readOut(const QuadEngine& engine)
{
    Readouts r;
    for (int c = 0; c < 4; ++c)
    {
        r.peaks[c] = engine.getPeak(c);
        r.lockModes[c] = engine.getLockMode(c);
        r.loopPoints[2 * c] = engine.getLoopStart(c);
        r.loopPoints[2 * c + 1] = engine.getLoopEnd(c);
    }
    for (int u = 0; u < 2; ++u)
        r.vcoPhases[u] = engine.getVcoPhase(u);
    return r;
}

struct Playback
{
    Readouts prepared; // what a display shows between the preparation and the first block
    Stereo out;
    Readouts played;
};

// Plays `after` from a preparation and records the output and every read-out.
Playback playAfterPreparation(QuadEngine& engine, const QuadParams& after)
{
    Playback run;
    // This has to come before runEngine, because playing updates the same read-outs.
    run.prepared = readOut(engine);
    // The fixed seeds give both engines the same input, and they differ from seeds 1 and 2 used
    // for the earlier playing.
    Stereo in{noise(kAfter, 7), noise(kAfter, 8)};
    run.out = runEngine(engine, after, in, kBlock);
    run.played = readOut(engine);
    return run;
}

void expectSameReadouts(const Readouts& actual, const Readouts& expected, const char* when)
{
    SCOPED_TRACE(when);
    for (int ch = 0; ch < 4; ++ch)
    {
        EXPECT_EQ(actual.peaks[ch], expected.peaks[ch]) << "channel " << ch;
        EXPECT_EQ(actual.lockModes[ch], expected.lockModes[ch]) << "channel " << ch;
        EXPECT_EQ(actual.loopPoints[2 * ch], expected.loopPoints[2 * ch]) << "channel " << ch;
        EXPECT_EQ(actual.loopPoints[2 * ch + 1], expected.loopPoints[2 * ch + 1]) << "channel " << ch;
    }
    EXPECT_EQ(actual.vcoPhases[0], expected.vcoPhases[0]);
    EXPECT_EQ(actual.vcoPhases[1], expected.vcoPhases[1]);
}

// Comparing bytes tells 0.0 from -0.0 and accepts equal NaN patterns, which == on floats would
// not. The size test comes first and keeps memcmp inside both vectors.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

} // namespace

// A new preparation, at the same rate or at the rate a host changes to, must leave nothing of
// what was played before: the output and the read-outs equal those of a fresh engine prepared at
// that rate, bit for bit.
TEST(Repreparation, GivesTheSameOutputAsAFreshEngine)
{
    for (const auto& c : cases())
        for (const double newRate : {kRate, kOtherRate})
        {
            SCOPED_TRACE(c.name + " at " + std::to_string(newRate));
            // Built anew for each case and rate, so the reference has no past of its own.
            auto fresh = preparedEngine(newRate);
            const Playback expected = playAfterPreparation(*fresh, c.after);

            // The used engine starts at 48 kHz whatever newRate is, so the 96 kHz pass covers a
            // change of rate and the other a repeat at the same rate.
            auto used = preparedEngine(kRate);
            Stereo loud{noise(kBefore, 1, 0.9f), noise(kBefore, 2, 0.9f)};
            // One block goes through first, so the engine has already processed `before`, lock
            // included, when the commands arrive. The run after them starts the noise again from
            // its beginning.
            runEngine(*used, c.before,
                      {std::vector<float>(loud.left.begin(), loud.left.begin() + kBlock),
                       std::vector<float>(loud.right.begin(), loud.right.begin() + kBlock)});
            // Most cases pass nullptr here, and calling an empty std::function would throw.
            if (c.commands)
                c.commands(*used);
            runEngine(*used, c.before, loud, kBlock);
            // From here on the used engine gets exactly what the fresh one got; the commands are
            // not sent again.
            used->prepare(newRate);
            const Playback actual = playAfterPreparation(*used, c.after);

            EXPECT_TRUE(sameBits(actual.out.left, expected.out.left));
            EXPECT_TRUE(sameBits(actual.out.right, expected.out.right));
            expectSameReadouts(actual.prepared, expected.prepared, "after the preparation");
            expectSameReadouts(actual.played, expected.played, "after playing");
        }
}
