// The refresh: what the view snapshot shows for the processor's and keypads' states, the knob
// glide and meter hold, and which areas a change repaints.
#include "PanelFixture.h"
#include "tests/common/ProcessorInternals.h"
#include "PanelInputFixture.h"
#include "editor/RepaintAreas.h"

#include <functional>
#include <string>

namespace L = vrxt590::layout;

namespace
{
// Writes a display as text, with each lit point after its digit. The digits 1, 5, 0, 0 with the
// first point lit become "1.500". Blank positions stay as spaces, so comparisons also check the
// alignment.
std::string digits(const DisplayView& d)
{
    std::string s;
    for (int p = 0; p < 4; ++p)
    {
        s += d.digit[p];
        if (d.dot[p])
            s += '.';
    }
    return s;
}

// Looks only at the block of ledsPerUnit lamps that starts at ledsPerUnit * u, and at that unit's
// display. A single lit point is enough to make the unit count as not dark, since the text would
// then be longer than four spaces.
bool unitDark(const ViewState& v, int u)
{
    for (int i = 0; i < L::ledsPerUnit; ++i)
        if (v.ledLevel[L::ledsPerUnit * u + i] != 0.0f)
            return false;
    return digits(v.displays[u]) == "    ";
}

// Lamp rows within unit 0.
constexpr int kUpLed = L::upLed, kDownLed = L::downLed, kLampA = L::lampALed, kLampB = kLampA + 1,
              kLampC = kLampA + 2;
} // namespace

// Each case puts a new processor into one state, gathers a single snapshot from a panel made on it
// and checks only the fields that state concerns. No timer callback is made here, so clocks and
// phases keep the values the setup gave them.
TEST_F(PanelTest, ViewFollowsProcessorAndKeypads)
{
    struct Case
    {
        const char* name;
        std::function<void(VRXT590AudioProcessor&)> setup;
        std::function<void(const ViewState&)> check;
    };
    const Case cases[] = {
        {"power off darkens everything but switches and knobs",
         [](auto& p)
         {
             p.setParam(ids::power, 0.0f);
             // Set so that the check can see a switch keep its position while the lamps and
             // displays are dark.
             p.setParam(ids::inMix[0], 1.0f);
         },
         [](const ViewState& v)
         {
             for (int i = 0; i < L::numLeds; ++i)
                 EXPECT_EQ(v.ledLevel[i], 0.0f) << "lamp " << i;
             EXPECT_EQ(digits(v.displays[0]), "    ");
             EXPECT_EQ(digits(v.displays[1]), "    ");
             EXPECT_TRUE(v.programName.isEmpty());
             // This switch reads down when its parameter is 0, while the input mix switch below
             // reads down when its parameter is 1.
             EXPECT_TRUE(v.switchDown[L::powerSwitch]);
             EXPECT_TRUE(v.switchDown[0]);
         }},
        {"dual: lower unit dark, only par lit, no link lamp",
         [](auto& p)
         {
             p.setParam(ids::dual, 1.0f);
             // Link and routing are set against dual on purpose. Without dual these two values
             // light the link lamp and the fourth routing lamp, as the next case shows, so here
             // dual must override both.
             p.setParam(ids::link, 1.0f);
             p.setParam(ids::routing, 3.0f);
         },
         [](const ViewState& v)
         {
             EXPECT_TRUE(unitDark(v, 1));
             // Guards against a panel that is dark altogether, which would also satisfy the check
             // on the lower unit.
             EXPECT_FALSE(unitDark(v, 0));
             EXPECT_EQ(v.ledLevel[L::linkLed], 0.0f);
             EXPECT_EQ(v.ledLevel[L::firstRoutingLed], 1.0f);
             for (int i = 1; i < 4; ++i)
                 EXPECT_EQ(v.ledLevel[L::firstRoutingLed + i], 0.0f);
             EXPECT_TRUE(v.switchDown[L::dualSwitch]);
         }},
        {"routing ping, link on",
         [](auto& p)
         {
             p.setParam(ids::routing, 3.0f);
             p.setParam(ids::link, 1.0f);
         },
         [](const ViewState& v)
         {
             // The routing value is the offset of its lamp from firstRoutingLed, so 3 lights the
             // fourth one.
             EXPECT_EQ(v.ledLevel[L::firstRoutingLed + 3], 1.0f);
             EXPECT_EQ(v.ledLevel[L::firstRoutingLed], 0.0f);
             EXPECT_EQ(v.ledLevel[L::linkLed], 1.0f);
             // Like the power switch, this one is up while its parameter is on.
             EXPECT_FALSE(v.switchDown[L::linkSwitch]);
         }},
        {"keypad error", [](auto& p) { ProcessorInternals::keypad(p, 0).error = true; },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), " Err"); }},
        {"message left-aligned with its point",
         [](auto& p)
         {
             // The text has five characters but fits four positions, because the point shares the
             // position of the r before it.
             ProcessorInternals::keypad(p, 1).message = "Str.5";
             // A message needs display time as well as text. TimerTicksTheKeypads lets that time
             // run out.
             ProcessorInternals::keypad(p, 1).messageMs = 1000.0;
         },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[1]), "Str.5"); }},
        {"lock notice",
         [](auto& p)
         {
             ProcessorInternals::keypad(p, 0).message = "Loc.A";
             ProcessorInternals::keypad(p, 0).messageMs = 1000.0;
         },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), "Loc.A"); }},
        {"a left-aligned text stops at four digits",
         [](auto& p)
         {
             // L, o, c with its point and A fill the four positions. The final point comes after
             // the display is full and is dropped rather than lit on the A.
             ProcessorInternals::keypad(p, 0).message = "Loc.A.";
             ProcessorInternals::keypad(p, 0).messageMs = 1000.0;
         },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), "Loc.A"); }},
        {"entry right-aligned, * shows as a point",
         [](auto& p) { ProcessorInternals::keypad(p, 0).entry = "12*5"; },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), " 12.5"); }},
        {"entry starting with * gets a zero", [](auto& p) { ProcessorInternals::keypad(p, 0).entry = "*5"; },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), "  0.5"); }},
        {"delay 250", [](auto& p) { p.setParam(ids::delay[0], 250.0f); },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), " 250"); }},
        {"delay 1500 in seconds", [](auto& p) { p.setParam(ids::delay[0], 1500.0f); },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), "1.500"); }},
        {"delay 26000", [](auto& p) { p.setParam(ids::delay[0], 26000.0f); },
         [](const ViewState& v) { EXPECT_EQ(digits(v.displays[0]), "26.00"); }},
        {"selected channel B of the lower pair",
         [](auto& p)
         {
             // The delays are numbered through both units, two channels each: unit 1, channel 1 is
             // 2 * 1 + 1 = 3.
             p.setParam(ids::delay[3], 777.0f);
             ProcessorInternals::keypad(p, 1).channel = 1;
         },
         [](const ViewState& v)
         {
             EXPECT_EQ(digits(v.displays[1]), " 777");
             // The lamp constants are for unit 0, and adding ledsPerUnit gives the same lamp on
             // unit 1.
             EXPECT_EQ(v.ledLevel[L::ledsPerUnit + kLampB], 1.0f);
             EXPECT_EQ(v.ledLevel[L::ledsPerUnit + kLampA], 0.0f);
         }},
        {"pitch mode",
         [](auto& p)
         {
             p.setParam(ids::pitch[0], 1.0f);
             ProcessorInternals::keypad(p, 0).mode = vrxs70::Keypad::kModePitch;
         },
         [](const ViewState& v)
         {
             EXPECT_EQ(digits(v.displays[0]), "1.000");
             EXPECT_EQ(v.ledLevel[kLampC], 1.0f);
         }},
        {"loop start in ms with the up indicator",
         [](auto& p)
         {
             // The loop point is stored as a count that runs at 40 per millisecond. 40000 is
             // therefore 1000 ms, which the display shows in seconds as 1.000, in the same format
             // as the delay of 1500.
             ProcessorInternals::engine(p).getUnit(0).loopStart[0].store(40000);
             ProcessorInternals::keypad(p, 0).mode = vrxs70::Keypad::kModeLoopPoint;
             // Loop point 0 is the start and lights the up lamp. The down lamp has to stay dark.
             ProcessorInternals::keypad(p, 0).loopPoint = 0;
         },
         [](const ViewState& v)
         {
             EXPECT_EQ(digits(v.displays[0]), "1.000");
             EXPECT_EQ(v.ledLevel[kUpLed], 1.0f);
             EXPECT_EQ(v.ledLevel[kDownLed], 0.0f);
         }},
        {"loop indicators wait for the lock notice",
         [](auto& p)
         {
             // The mode alone would light an indicator, as in the case before. While the notice
             // still has time left, the lamp must stay dark.
             ProcessorInternals::keypad(p, 0).mode = vrxs70::Keypad::kModeLoopPoint;
             ProcessorInternals::keypad(p, 0).message = "Loc.A";
             ProcessorInternals::keypad(p, 0).messageMs = 500.0;
         },
         [](const ViewState& v) { EXPECT_EQ(v.ledLevel[kUpLed], 0.0f); }},
        {"held nudge shows its direction",
         [](auto& p) { ProcessorInternals::keypad(p, 0).nudgeDirection = -1; },
         [](const ViewState& v)
         {
             EXPECT_EQ(v.ledLevel[kDownLed], 1.0f);
             EXPECT_EQ(v.ledLevel[kUpLed], 0.0f);
         }},
        {"channel lamp blinks off while typing",
         [](auto& p)
         {
             ProcessorInternals::keypad(p, 0).entry = "1";
             // The blink follows the keypad's clock: the lamp is off at 130 ms and on again at 260
             // ms. The entry is what starts it, since the case without one keeps the lamp lit at
             // the same 130 ms.
             ProcessorInternals::keypad(p, 0).clockMs = 130.0;
         },
         [](const ViewState& v) { EXPECT_EQ(v.ledLevel[kLampA], 0.0f); }},
        {"channel lamp blinks on while typing",
         [](auto& p)
         {
             ProcessorInternals::keypad(p, 0).entry = "1";
             ProcessorInternals::keypad(p, 0).clockMs = 260.0;
         },
         [](const ViewState& v) { EXPECT_EQ(v.ledLevel[kLampA], 1.0f); }},
        {"channel lamp steady without an entry",
         [](auto& p) { ProcessorInternals::keypad(p, 0).clockMs = 130.0; },
         [](const ViewState& v) { EXPECT_EQ(v.ledLevel[kLampA], 1.0f); }},
        {"vco clock and rate lamp in the first half of a cycle",
         [](auto& p)
         {
             p.setParam(ids::vco[1], 1.0f);
             // The rate lamp, at offset 6, is lit at phase 0.3 and dark at 0.7 in the next case.
             // The lamps at offsets 7 and 8 show which clock is chosen and are not checked against
             // the phase.
             ProcessorInternals::engine(p).getUnit(1).vcoPhase.store(0.3f);
         },
         [](const ViewState& v)
         {
             EXPECT_EQ(v.ledLevel[L::ledsPerUnit + 8], 1.0f);
             EXPECT_EQ(v.ledLevel[L::ledsPerUnit + 7], 0.0f);
             EXPECT_EQ(v.ledLevel[L::ledsPerUnit + 6], 1.0f);
             EXPECT_TRUE(v.switchDown[9]);
         }},
        {"vco rate lamp dark in the second half",
         [](auto& p)
         {
             p.setParam(ids::vco[1], 1.0f);
             ProcessorInternals::engine(p).getUnit(1).vcoPhase.store(0.7f);
         },
         [](const ViewState& v) { EXPECT_EQ(v.ledLevel[L::ledsPerUnit + 6], 0.0f); }},
        {"program number and upper-case name", [](auto& p) { p.setCurrentProgram(17); },
         [](const ViewState& v)
         {
             // The number is padded to three digits and followed by a space.
             EXPECT_TRUE(v.programName.startsWith("017 ")) << v.programName;
             // Comparing the text with its own upper-case form keeps the check independent of what
             // the program is called.
             EXPECT_EQ(v.programName, v.programName.toUpperCase());
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new processor for each case keeps parameters, keypad modes and engine values of one
        // case from reaching the next.
        processor = std::make_unique<VRXT590AudioProcessor>();
        // The setup runs before the panel is made, so the panel starts out from the state under
        // test and no knob glide or earlier reading gets in between.
        c.setup(*processor);
        c.check(makePanel().gather());
    }
}

// The hold falls inside gather itself, so each call counts as one tick and an additional call
// would shift all the expected values.
TEST_F(PanelTest, MeterHoldDecaysPerTick)
{
    auto& p = makePanel();
    auto& peak = ProcessorInternals::engine(*processor).getUnit(0).peak[0];
    peak.store(0.708f);
    auto v = p.gather();
    EXPECT_EQ(v.ledLevel[0] + v.ledLevel[1] + v.ledLevel[2], 3.0f);

    peak.store(0.0f);
    // Each step keeps 85 percent: 0.708 becomes 0.602, then 0.512, then 0.435.
    const float expected[] = {0.602f, 0.512f, 0.435f};
    // The threshold of the top lamp lies between 0.435 and 0.512, so it goes out on the third tick
    // while the lamp below it stays lit.
    const float topLamp[] = {1.0f, 1.0f, 0.0f};
    for (int t = 0; t < 3; ++t)
    {
        v = p.gather();
        EXPECT_NEAR(p.getPeakHold(0), expected[t], 0.001f);
        EXPECT_EQ(v.ledLevel[0], topLamp[t]) << "tick " << t;
        EXPECT_EQ(v.ledLevel[1], 1.0f);
    }
}

TEST_F(PanelInputTest, KnobsGlideToNewValuesButTheDraggedOneFollowsAtOnce)
{
    // Both knobs get their first value before the panel exists, so it starts at 5 and only the
    // later change to 10 can glide.
    processor->setParam(ids::in[0], 5.0f);
    processor->setParam(ids::in[1], 5.0f);
    auto& p = makePanel(kDefaultWidth);
    processor->setParam(ids::in[0], 10.0f);
    processor->setParam(ids::in[1], 10.0f);
    down(vrxt590::layout::knobs[1].x, vrxt590::layout::knobs[1].y); // grabs knob 1
    ASSERT_EQ(p.getHeldKnob(), 1);
    p.timerCallback();
    // A tick covers 22 percent of the remaining way: 5 + 0.22 * 5 = 6.1. The held knob must
    // already be at 10 after the same tick, with no tolerance.
    EXPECT_NEAR(p.getView().knobValue[0], 6.1f, 1e-5f);
    EXPECT_EQ(p.getView().knobValue[1], 10.0f);

    // Starts at 1 because the callback above already counted as a tick. The limit of 100 ends the
    // loop if the knob never settles.
    int ticks = 1;
    while (p.getView().knobValue[0] != 10.0f && ticks < 100)
    {
        p.timerCallback();
        ++ticks;
    }
    // An exact comparison works only because the glide snaps to its target at the end. Steps that
    // cover a fraction of the rest would leave it slightly short.
    EXPECT_EQ(p.getView().knobValue[0], 10.0f);
    EXPECT_GE(ticks, 20); // about 95 % in 12 ticks, then the snap
    EXPECT_LT(ticks, 40);

    // The earlier glide has asked for repaints, so only the growth of the counter from here on
    // matters.
    const int before = p.getRepaintRequests();
    for (int i = 0; i < 5; ++i)
        p.timerCallback();
    EXPECT_EQ(p.getRepaintRequests(), before) << "a settled panel asks for no repaint";
}

TEST_F(PanelTest, IdlePanelAsksForNoRepaint)
{
    auto& p = makePanel();
    for (int i = 0; i < 10; ++i)
        p.timerCallback();
    // This is the total and not a difference, so even the first tick must find the snapshot equal
    // to the one the panel started with.
    EXPECT_EQ(p.getRepaintRequests(), 0);
}

TEST_F(PanelTest, TimerTicksTheKeypads)
{
    auto& p = makePanel();
    p.timerCallback();
    ProcessorInternals::keypad(*processor, 0).message = "Str.5";
    ProcessorInternals::keypad(*processor, 0).messageMs = 1.0;
    // Gathering alone does not let the message expire. Only the timer callback further down does.
    EXPECT_EQ(digits(p.gather().displays[0]), "Str.5");
    // Five milliseconds outlast the 1 ms the message has left, so the next tick must clear it.
    juce::Thread::sleep(5);
    p.timerCallback();
    EXPECT_NE(digits(p.getView().displays[0]), "Str.5") << "the message expires with the panel's clock";
}

TEST(RepaintAreas, KnobRectangleAtDefaultScale)
{
    ViewState a, b;
    b.knobValue[0] = 1.0f;
    const auto areas = repaintAreas(a, b, 0.5f);
    ASSERT_FALSE(areas.whole);
    // This has to be an ASSERT because the next line reads the first element. The order is part of
    // the result: the knob comes first, then the windows.
    ASSERT_EQ(areas.pixels.size(), 3u); // the knob and both display windows
    // Written as plain numbers and not through toRepaintPixels, so the conversion is checked too.
    // At scale 0.5 the rectangle covers layout units 518 to 608 across and 118 to 208 down.
    EXPECT_EQ(areas.pixels[0], juce::Rectangle<int>(259, 59, 45, 45));
}

TEST(RepaintAreas, WhatEachChangeRepaints)
{
    const float s = 0.5f;
    // Converts with the same helper the panel code offers, so this table checks which areas are
    // chosen, while the test above pins the rounding to pixels.
    auto pixels = [s](float x, float y, float w, float h) { return toRepaintPixels({x, y, w, h}, s); };
    // The windows of the two displays have the same size and lie 346 units apart.
    const auto opening0 = pixels(1188, 116, 319, 113);
    const auto opening1 = pixels(1188, 462, 319, 113);

    struct Case
    {
        const char* name;
        std::function<void(ViewState&)> change;
        bool whole;
        std::vector<juce::Rectangle<int>> expected; // before the two display windows
        bool nameWindow = false;                    // the name window after them
    };
    // A visible change that does not repaint the whole panel also repaints both display windows,
    // so rows with an empty list can still expect those two. A lamp level of 0.015 is within the
    // tolerance and repaints nothing. Lamps and knobs get a square around their centre: lamp 28
    // reaches 19 units to each side of (1908.8, 228.4). A pressed key, nudge or arrow repaints the
    // whole panel.
    const Case cases[] = {
        {"nothing", [](ViewState&) {}, false, {}},
        {"lamp within tolerance", [](ViewState& v) { v.ledLevel[5] = 0.015f; }, false, {}},
        {"lamp",
         [](ViewState& v) { v.ledLevel[28] = 1.0f; },
         false,
         {pixels(1908.8f - 19, 228.4f - 19, 38, 38)}},
        {"routing knob",
         [](ViewState& v) { v.knobValue[14] = 2.5f; },
         false,
         {pixels(251 - 53.636364f, 532 - 53.636364f, 107.272728f, 107.272728f)}},
        {"switch",
         [](ViewState& v) { v.switchDown[10] = true; },
         false,
         {pixels(1910 - 36, 153 - 40, 72, 80)}},
        {"display digit", [](ViewState& v) { v.displays[1].digit[2] = '5'; }, false, {}},
        {"display indicator flag alone", [](ViewState& v) { v.displays[0].lampC = true; }, false, {}},
        {"program name", [](ViewState& v) { v.programName = "001 X"; }, false, {}, true},
        {"pressed key", [](ViewState& v) { v.pressedKey = 3; }, true, {}},
        {"pressed nudge", [](ViewState& v) { v.pressedNudge = -2; }, true, {}},
        {"pressed arrow", [](ViewState& v) { v.pressedArrow = 1; }, true, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ViewState shown, next;
        c.change(next);
        const auto areas = repaintAreas(shown, next, s);
        EXPECT_EQ(areas.whole, c.whole);
        // With a whole repaint the list of rectangles is not compared.
        if (c.whole)
            continue;
        // Taking this from sameView ties the two functions together. If one of them treated a
        // difference as visible and the other did not, the lists would not match.
        const bool changed = !sameView(shown, next);
        auto expected = c.expected;
        if (changed)
        {
            expected.push_back(opening0);
            expected.push_back(opening1);
        }
        if (c.nameWindow)
            expected.push_back(pixels(902, 28.5f, 292, 46));
        // The vectors are compared element by element, so the order counts: the changed part, both
        // display windows, then the name window.
        EXPECT_EQ(areas.pixels, expected);
    }
}

// The panel is looked at less often while nothing on it changes, and at full rate again as soon
// as something does.
TEST_F(PanelTest, RefreshSlowsWhileNothingChangesAndComesBackOnAChange)
{
    panel = std::make_unique<VRXT590Panel>(*processor); // with its timer running
    auto& p = *panel;
    // Read directly after construction, before any message is pumped and the timer can slow down.
    const int fullRate = p.getTimerInterval();
    // JUCE reports an interval of 0 for a stopped timer, and any running timer would then look
    // slower than full rate.
    ASSERT_GT(fullRate, 0);
    // JUCE timers fire from the message loop, so waiting has to pump messages. The wait ends after
    // 10 seconds at the latest, and the condition is evaluated once more at the end so that a
    // change from the last pump still counts.
    auto runUntil = [](auto&& holds)
    {
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (!holds() && juce::Time::getMillisecondCounter() < end)
            pumpMessages(10);
        return holds();
    };
    ASSERT_TRUE(runUntil([&] { return p.getTimerInterval() > fullRate; })) << "stays at full rate when idle";
    // The change goes to the processor and not to the panel, so the panel has to notice it by
    // itself on one of its slow ticks.
    processor->setParam(ids::in[0], processor->getParam(ids::in[0]) + 1.0f);
    ASSERT_TRUE(runUntil([&] { return p.getTimerInterval() == fullRate; })) << "a host change is missed";
    // The knob glides to the new value over several ticks, so this waits for the final snap to the
    // exact parameter value.
    EXPECT_TRUE(runUntil([&] { return p.getView().knobValue[0] == processor->getParam(ids::in[0]); }));
}
