// SPDX-License-Identifier: GPL-3.0-or-later
// The delay and pitch ranges as the host sees them, as the keypad limits its nudges and entries,
// and as the engine clamps what reaches it: one range each, wherever it is read.
#include "ProcessorFixture.h"
#include "engine/Unit.h"
#include "keypad/Keypad.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// A keypad whose host takes any value unclamped, so what it receives is the keypad's own limit.
struct LooseKeypad
{
    double value = 0.0;
    vrxs70::Keypad keypad;

    explicit LooseKeypad(int mode) : keypad(host()) { keypad.mode = mode; }

    vrxs70::KeypadHost host()
    {
        vrxs70::KeypadHost h;
        h.getDelay = h.getPitch = [this](int) { return value; };
        h.setDelay = h.setPitch = [this](int, double v) { value = v; };
        h.getUnitMode = [](int) { return 0; };
        h.getLoopStart = h.getLoopEnd = [](int) { return std::int64_t{0}; };
        h.play = h.loop = [](int) {};
        h.setLoopStart = h.setLoopEnd = [](int, std::int64_t) {};
        return h;
    }

    // A nudge from `from` towards the range.
    double nudgedFrom(double from)
    {
        value = from;
        keypad.stepOnce(from > 0.0 ? -1 : 1, 0.0);
        return value;
    }

    bool accepts(const std::string& keys)
    {
        keypad.error = false;
        for (char key : keys + "#")
            keypad.press(key);
        return !keypad.error;
    }
};

struct EngineUnit
{
    vrxt590::Unit unit;

    // The delay in internal samples and the pitch ratio a freshly prepared unit takes from the
    // settings (the first block takes them at once; later ones crossfade).
    std::pair<int, double> take(double delayMs, double pitch)
    {
        unit.prepare(48000.0);
        vrxt590::UnitParams p;
        p.delay[0] = delayMs;
        p.pitch[0] = pitch;
        unit.begin(p, false);
        return {unit.getDelaySamples(0), unit.getPitch(0)};
    }
};

// A ratio as typed: three decimals, '*' for the point.
std::string typed(double ratio)
{
    auto text = vrxs70::Keypad::formatNumber(ratio, true);
    std::replace(text.begin(), text.end(), '.', '*');
    return text;
}

constexpr double kFarAway = 1.0e9;
} // namespace

TEST_F(ProcessorTest, DelayRangeAgreesInHostKeypadAndEngine)
{
    const auto& range = param(ids::delay[0]).getNormalisableRange();
    ASSERT_EQ(range.start, 0.0f);
    const double longest = range.end;

    LooseKeypad keypad(vrxs70::Keypad::kModeDelay);
    EXPECT_EQ(keypad.nudgedFrom(kFarAway), longest);
    EXPECT_EQ(keypad.nudgedFrom(-kFarAway), 0.0);
    // Typed in seconds: the longest delay is accepted, 10 ms more refused.
    const auto seconds = std::to_string(std::lround(longest / 1000.0));
    ASSERT_EQ(std::stod(seconds) * 1000.0, longest) << "typed as whole seconds";
    EXPECT_TRUE(keypad.accepts(seconds + "*"));
    EXPECT_FALSE(keypad.accepts(seconds + "*01"));

    // The engine counts 40 samples per ms and clamps at the longest delay, not before.
    EngineUnit engine;
    EXPECT_EQ(engine.take(kFarAway, 1.0).first, std::llround(longest * 40.0));
    EXPECT_EQ(engine.take(longest, 1.0).first, std::llround(longest * 40.0) - engine.unit.getLatency());
}

TEST_F(ProcessorTest, PitchRangeAgreesInHostKeypadAndEngine)
{
    const auto& range = param(ids::pitch[0]).getNormalisableRange();
    const double lowest = range.start;
    const double highest = range.end;

    LooseKeypad keypad(vrxs70::Keypad::kModePitch);
    EXPECT_EQ(keypad.nudgedFrom(kFarAway), highest);
    EXPECT_EQ(keypad.nudgedFrom(-kFarAway), lowest);
    EXPECT_TRUE(keypad.accepts(typed(highest)));
    EXPECT_TRUE(keypad.accepts(typed(lowest)));
    EXPECT_FALSE(keypad.accepts(typed(highest + 0.001)));
    EXPECT_FALSE(keypad.accepts(typed(lowest - 0.001)));

    EngineUnit engine;
    EXPECT_EQ(engine.take(0.0, kFarAway).second, highest);
    EXPECT_EQ(engine.take(0.0, -kFarAway).second, lowest);
}
