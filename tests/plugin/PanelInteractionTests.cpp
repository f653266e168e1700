/*
 * Plays synthetic presses, drags, wheel turns and clicks on the panel and checks what reaches the
 * processor: parameter values, host gestures, keypad state and the current program. Positions are
 * written in layout units and scaled to pixels by the fixture, so one table of cases serves both
 * window widths. A press decides what is held and a release clears it, so tests that read the held
 * item call down and up separately instead of click. The last test goes through a real editor,
 * because a host context is attached to an editor and not to a bare panel.
 */
#include "PanelInputFixture.h"
#include "editor/DisplayText.h"
#include "tests/common/ProcessorInternals.h"

namespace layout = vrxt590::layout;

namespace
{
// Shift makes a knob five times finer: 100 default pixels move 0.6 instead of 3.0, and a wheel
// step is 0.02 instead of 0.1. The routing knob's wheel step stays one whole position.
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);

// 1046 is the default window (scale 0.5); at 1569 (scale 0.75) pixel and layout positions convert
// exactly, so the hit-radius edges are tested at their true values.
constexpr int kWidths[] = {1046, 1569};
} // namespace

// Runs each TEST_P below once per width in kWidths, with a new panel each time. A hit test or drag
// that forgot to convert between pixels and layout units could pass at one width but not at both.
class PanelInteraction : public PanelInputTest, public ::testing::WithParamInterface<int>
{
protected:
    // Replaces the base SetUp, which would build the panel at the default width whatever the
    // parameter says.
    void SetUp() override { makePanel(GetParam()); }

    // The row also indexes layout::knobId, so a position and its parameter come from the same
    // number. Row 14 is the routing knob.
    const layout::Centre& knob(int row) const { return layout::knobs[(size_t) row]; }
};

INSTANTIATE_TEST_SUITE_P(Sizes, PanelInteraction, ::testing::ValuesIn(kWidths));

TEST_P(PanelInteraction, KnobsAreGrabbedOnlyInsideTheirHitRadius)
{
    struct Case
    {
        int row;
        float dx, dy;
        bool grabbed;
    };
    // The edge itself is outside: 45.9 units from the centre grabs, 46.0 does not, in whichever
    // direction. The routing knob is larger, so its edge falls between 61.5 and 62.
    const Case cases[] = {
        {0, 45.9f, 0.0f, true},  {0, 46.0f, 0.0f, false}, {0, -45.9f, 0.0f, true},  {0, 0.0f, 46.0f, false},
        {10, 0.0f, 45.5f, true}, {14, 61.0f, 0.0f, true}, {14, 0.0f, -61.5f, true}, {14, 62.0f, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " offset " << c.dx << ", " << c.dy);
        const float x = knob(c.row).x + c.dx, y = knob(c.row).y + c.dy;
        down(x, y);
        // Minus one stands for no knob held, because 0 is a valid row.
        EXPECT_EQ(panel->getHeldKnob(), c.grabbed ? c.row : -1);
        up(x, y);
        EXPECT_EQ(panel->getHeldKnob(), -1);
    }
}

TEST_P(PanelInteraction, DraggingMovesTheSameDistanceOnThePanelAtEverySize)
{
    struct Case
    {
        int row;
        float start;
        float upPixels; // upward travel in the default window
        bool shift;
        float expected;
    };
    // On a 0 to 10 knob 100 pixels up add 3.0, so 5 becomes 8. Travel past an end is cut off
    // there: 400 pixels from 5 would give 17 and stops at 10, and 50 pixels down from 1 would give
    // -0.5 and stops at 0.
    const Case cases[] = {
        {0, 5.0f, 100.0f, false, 8.0f},
        {0, 5.0f, 100.0f, true, 5.6f},
        {0, 5.0f, -100.0f, false, 2.0f},
        {4, 5.0f, 400.0f, false, 10.0f},
        {12, 1.0f, -50.0f, false, 0.0f},
        // Routing snaps to its four positions: 0.9 rounds to "series", 0.45 and 0.18 stay "par".
        {14, 0.0f, 100.0f, false, 1.0f},
        {14, 0.0f, 50.0f, false, 0.0f},
        {14, 0.0f, 100.0f, true, 0.0f},
        {14, 0.0f, -100.0f, false, 0.0f},
        {14, 2.0f, 500.0f, false, 3.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "row " << c.row << " up " << c.upPixels << (c.shift ? " shift" : ""));
        const auto& id = layout::knobId(c.row);
        processor->setParam(id, c.start);
        // Attached after setParam, so the counts hold just what the mouse events cause. It
        // detaches at the end of each case, before the next one sets its own start value.
        GestureCounter host(param(id));

        const auto start = pixelAt(knob(c.row).x, knob(c.row).y);
        panel->mouseDown(event(start, c.shift ? kShift : juce::ModifierKeys()));
        // Keeps the travel the same length on the picture: 100 pixels at width 1046 become 150 at
        // width 1569, and both must give the same value.
        const float travel = defaultPixels(c.upPixels);
        // Several drag events show that the value follows the total travel from the press. If
        // routing built on its own snapped value, 100 pixels would arrive as steps of 0.225, 0.225
        // and 0.45, each rounding back to 0, and never reach 1.
        for (const float part : {0.25f, 0.5f, 1.0f})
            panel->mouseDrag(event(start - juce::Point<float>(0.0f, travel * part),
                                   c.shift ? kShift : juce::ModifierKeys()));
        EXPECT_NEAR(value(id), c.expected, 1.0e-4f);
        // Three drag events still make one gesture, opened once and closed by the release, so a
        // host records the drag as a single move.
        EXPECT_EQ(host.begins, 1);
        EXPECT_EQ(host.ends, 0); // still held
        panel->mouseUp(event(start - juce::Point<float>(0.0f, travel)));
        EXPECT_EQ(host.begins, 1);
        EXPECT_EQ(host.ends, 1);
    }
}

TEST_P(PanelInteraction, DragsThatStartOffAKnobChangeNothing)
{
    const float before = value(ids::in[0]);
    // The press lands just outside the radius, and the drag then runs straight above the knob's
    // centre. Only the press may grab, so passing over a knob later must not pick it up.
    down(knob(0).x + 46.0f, knob(0).y);
    panel->mouseDrag(event(pixelAt(knob(0).x, knob(0).y - 100.0f)));
    up(knob(0).x, knob(0).y - 100.0f);
    EXPECT_EQ(value(ids::in[0]), before);
}

TEST_P(PanelInteraction, WheelStepsAndStopsAtTheLimits)
{
    struct Case
    {
        int row;
        float start, deltaY;
        bool shift;
        float expected;
    };
    // The sign of deltaY picks the direction and its size does not scale the step: -0.1 takes 5.0
    // to 4.9, and -1.0 would also take off just 0.1, so 0.05 stops at 0. Routing moves one
    // position per event and stops at 0 and 3 without wrapping.
    const Case cases[] = {
        {0, 9.95f, 0.5f, false, 10.0f},
        {0, 10.0f, 0.5f, false, 10.0f},
        {1, 5.0f, -0.1f, false, 4.9f},
        {2, 5.0f, 0.1f, true, 5.02f},
        {3, 0.05f, -1.0f, false, 0.0f},
        {14, 3.0f, 1.0f, false, 3.0f},
        {14, 1.0f, 0.2f, true, 2.0f},
        {14, 0.0f, -1.0f, false, 0.0f},
        // A sideways scroll does not move a knob.
        {5, 5.0f, 0.0f, false, 5.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.start << " delta " << c.deltaY);
        const auto& id = layout::knobId(c.row);
        processor->setParam(id, c.start);
        wheel(knob(c.row).x, knob(c.row).y, c.deltaY, c.shift ? kShift : juce::ModifierKeys());
        EXPECT_NEAR(value(id), c.expected, 1.0e-4f);
    }

    // Off the knobs the wheel does nothing.
    processor->setParam(ids::in[0], 5.0f);
    wheel(knob(0).x + 46.0f, knob(0).y, 1.0f);
    EXPECT_EQ(value(ids::in[0]), 5.0f);
}

TEST_P(PanelInteraction, DoubleClickRestoresEachKnobsDefault)
{
    for (int row = 0; row < layout::numKnobs; ++row)
    {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const auto& id = layout::knobId(row);
        // Any start value away from the default would do; without it, a double click that did
        // nothing would pass on a fresh processor.
        processor->setParam(id, 2.0f);
        doubleClick(knob(row).x, knob(row).y);
        EXPECT_EQ(value(id), param(id).convertFrom0to1(param(id).getDefaultValue()));
    }
    // A literal value, because the loop compares with whatever default the parameter itself
    // reports and would accept a changed one.
    EXPECT_EQ(value("speed2"), 3.0f);
}

TEST_P(PanelInteraction, SwitchesToggleTheirParameters)
{
    // Indexed by switch row. The empty entry holds the place of the reset switch, which has no
    // parameter and is skipped in the loop.
    const juce::String expected[] = {
        ids::inMix[0], ids::outMix[0], ids::lock[0], ids::lock[1], ids::vco[0], ids::inMix[1], ids::outMix[1],
        ids::lock[2],  ids::lock[3],   ids::vco[1],  ids::power,   "",          ids::link,     ids::dual};
    for (int row = 0; row < layout::numSwitches; ++row)
    {
        if (row == layout::resetSwitch)
            continue;
        SCOPED_TRACE(testing::Message() << "switch " << row);
        const auto& s = layout::switches[(size_t) row];
        const float before = value(expected[row]);
        // Two clicks near different edges, right and then top, flip the value and bring it back.
        // The power switch must therefore also answer while the power is off, and it is on again
        // before the later rows run.
        click(s.x + 31.5f, s.y);
        EXPECT_EQ(value(expected[row]), before > 0.5f ? 0.0f : 1.0f);
        click(s.x, s.y - 31.5f);
        EXPECT_EQ(value(expected[row]), before);
    }
}

TEST_P(PanelInteraction, ResetIsMomentaryAndClearsTheKeypadsOnlyWithThePowerOn)
{
    const auto& s = layout::switches[layout::resetSwitch];
    for (const bool powerOn : {false, true})
    {
        SCOPED_TRACE(powerOn ? "power on" : "power off");
        processor->setParam(ids::power, powerOn ? 1.0f : 0.0f);
        // One field on each keypad, so a reset that reached only one of them would show. Both are
        // filled again on each pass, after the power is set.
        ProcessorInternals::keypad(*processor, 0).entry = "12";
        ProcessorInternals::keypad(*processor, 1).channel = 1;
        down(s.x, s.y);
        // The lever shows as pressed even with the power off; only its effect on the keypads
        // depends on power.
        EXPECT_TRUE(panel->isResetPressed());
        EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).entry.empty(), powerOn);
        EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).channel, powerOn ? 0 : 1);
        up(s.x + 200.0f, s.y); // released wherever the pointer is
        EXPECT_FALSE(panel->isResetPressed());
    }
}

TEST_P(PanelInteraction, KeysTypeIntoTheUpperKeypad)
{
    // The digits build up the entry 250 and # commits it, so the delay parameter changes without
    // any other call.
    for (const int i : {1, 5, 13, 14}) // 2, 5, 0, #
        clickCentre(layout::keys[(size_t) i]);
    EXPECT_EQ(value(ids::delay[0]), 250.0f);

    // Held until released, wherever the pointer is then.
    down(layout::keys[5].x, layout::keys[5].y);
    EXPECT_EQ(panel->getPressedKey(), 5);
    up(10.0f, 10.0f);
    EXPECT_EQ(panel->getPressedKey(), -1);
}

TEST_P(PanelInteraction, KeysAndNudgeButtonsHitWithinTheirMargins)
{
    struct Case
    {
        float x, y;
        int key;   // expected pressedKey
        int nudge; // expected pressedNudge
    };
    // Key "2" of the upper pad spans 1666..1701 x 157..191; margin 8. The upper pad's up button
    // spans 1426..1501 x 313..386; margin 4. Lower bounds count, upper bounds do not.
    const Case cases[] = {
        {1658.0f, 170.0f, 1, 0},   {1657.5f, 170.0f, -1, 0},  {1708.5f, 170.0f, 1, 0},
        {1709.0f, 170.0f, -1, 0},  {1680.0f, 149.0f, 1, 0},   {1680.0f, 148.5f, -1, 0},
        {1680.0f, 198.5f, 1, 0},   {1680.0f, 199.0f, -1, 0},  {1422.0f, 350.0f, -1, 1},
        {1421.5f, 350.0f, -1, 0},  {1504.5f, 350.0f, -1, 1},  {1505.0f, 350.0f, -1, 0},
        {1300.0f, 309.0f, -1, -1}, {1300.0f, 391.5f, -1, -1}, {1300.0f, 738.0f, -1, 0},
        {1460.0f, 735.5f, -1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        down(c.x, c.y);
        EXPECT_EQ(panel->getPressedKey(), c.key);
        EXPECT_EQ(panel->getPressedNudge(), c.nudge);
        if (c.nudge != 0)
        {
            // A pressed nudge is coded as keypad number plus one, signed by direction, so that 0
            // can mean none: -1 is down on keypad 0, and 2 is up on keypad 1.
            EXPECT_EQ(ProcessorInternals::keypad(*processor, std::abs(c.nudge) - 1).nudgeDirection,
                      c.nudge > 0 ? 1 : -1);
        }
        up(c.x, c.y);
        EXPECT_EQ(panel->getPressedKey(), -1);
        EXPECT_EQ(panel->getPressedNudge(), 0);
        // Both keypads are checked after every case, since a direction left set on either would
        // outlast the press and spoil the next case.
        EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).nudgeDirection, 0);
        EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).nudgeDirection, 0);
    }
}

TEST_P(PanelInteraction, NudgeStepsTheDelayOnceAtThePress)
{
    processor->setParam(ids::delay[0], 100.0f);
    const auto& b = layout::nudge[1];
    down(b.x + 10.0f, b.y + 10.0f);
    // Read before the release, and makePanel has stopped the panel's timer, so the step must come
    // from the press itself.
    EXPECT_GT(value(ids::delay[0]), 100.0f);
    up(0.0f, 0.0f);
}

TEST_P(PanelInteraction, WithThePowerOffOnlyKnobsAndSwitchesRespond)
{
    // The program is chosen first, so the values set after it are the ones in force when the power
    // goes off.
    processor->setCurrentProgram(5);
    processor->setParam(ids::in[0], 4.0f);
    processor->setParam(ids::power, 0.0f);
    const float dual = value(ids::dual);
    const float delayA = value(ids::delay[0]);

    clickCentre(layout::keys[1]);
    // The click above has already been released, so a second press is held here to read the
    // pressed key. The empty entry below covers both.
    down(layout::keys[1].x, layout::keys[1].y);
    EXPECT_EQ(panel->getPressedKey(), -1);
    up(0.0f, 0.0f);
    EXPECT_TRUE(ProcessorInternals::keypad(*processor, 0).entry.empty());

    down(layout::nudge[1].x + 5.0f, layout::nudge[1].y + 5.0f);
    EXPECT_EQ(panel->getPressedNudge(), 0);
    up(0.0f, 0.0f);
    EXPECT_EQ(value(ids::delay[0]), delayA);

    down(layout::programUpHit.x + 5.0f, layout::programUpHit.y + 5.0f);
    EXPECT_EQ(panel->getPressedArrow(), 0);
    up(0.0f, 0.0f);
    EXPECT_EQ(processor->getCurrentProgram(), 5);

    clickCentre(layout::programNameHit);
    // dismissAllActiveMenus returns true if a menu was open, so false shows that the click on the
    // program name opened none.
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());

    // Knobs (drag, wheel, double click) and switches still work.
    wheel(knob(0).x, knob(0).y, 1.0f);
    EXPECT_NEAR(value(ids::in[0]), 4.1f, 1.0e-4f);
    doubleClick(knob(0).x, knob(0).y);
    EXPECT_EQ(value(ids::in[0]), 5.0f);
    click(layout::switches[layout::dualSwitch].x, layout::switches[layout::dualSwitch].y);
    EXPECT_NE(value(ids::dual), dual);
    // Comes last, because it switches the power back on and ends the state under test.
    click(layout::switches[layout::powerSwitch].x, layout::switches[layout::powerSwitch].y);
    EXPECT_EQ(value(ids::power), 1.0f);
}

TEST_P(PanelInteraction, InDualModeTheLowerKeypadAndNudgesAreDead)
{
    processor->setParam(ids::dual, 1.0f);
    processor->setParam(ids::delay[2], 100.0f);

    // Keys are numbered 16 to a keypad, so this is key 2 of the lower one, the twin of upperKey
    // below.
    const auto& lowerKey = layout::keys[16 + 1];
    down(lowerKey.x + 2.0f, lowerKey.y + 2.0f);
    EXPECT_EQ(panel->getPressedKey(), -1);
    up(0.0f, 0.0f);
    EXPECT_TRUE(ProcessorInternals::keypad(*processor, 1).entry.empty());

    const auto& lowerNudge = layout::nudge[3];
    down(lowerNudge.x + 2.0f, lowerNudge.y + 2.0f);
    EXPECT_EQ(panel->getPressedNudge(), 0);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 1).nudgeDirection, 0);
    up(0.0f, 0.0f);
    EXPECT_EQ(value(ids::delay[2]), 100.0f);

    // The upper keypad must still take input, otherwise a panel that ignored every key in dual
    // mode would pass.
    const auto& upperKey = layout::keys[1];
    down(upperKey.x + 2.0f, upperKey.y + 2.0f);
    EXPECT_EQ(panel->getPressedKey(), 1);
    up(0.0f, 0.0f);
    EXPECT_EQ(ProcessorInternals::keypad(*processor, 0).entry, "2");
}

TEST_P(PanelInteraction, ArrowsStepThroughTheProgramsAndWrapAround)
{
    struct Case
    {
        int from;
        // A reference, not a copy: the check below tells the arrows apart by address, and a copied
        // box would never match programUpHit.
        const layout::Box& arrow;
        int to;
    };
    // Programs run from 0 to 200, so down from 0 gives 200 and up from 200 gives 0.
    const Case cases[] = {
        {0, layout::programDownHit, 200},
        {200, layout::programUpHit, 0},
        {7, layout::programUpHit, 8},
        {7, layout::programDownHit, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.from);
        processor->setCurrentProgram(c.from);
        down(c.arrow.x, c.arrow.y); // lower bounds count
        EXPECT_EQ(panel->getPressedArrow(), &c.arrow == &layout::programUpHit ? 1 : -1);
        EXPECT_EQ(processor->getCurrentProgram(), c.to);
        up(c.arrow.x, c.arrow.y);
        EXPECT_EQ(panel->getPressedArrow(), 0);
    }
    processor->setCurrentProgram(3);
    click(layout::programUpHit.x + layout::programUpHit.w, layout::programUpHit.y); // upper bound does not
    EXPECT_EQ(processor->getCurrentProgram(), 3);
}

// A right-click or a Ctrl-click is the host's: it never moves a control, presses a key or opens
// the program menu, wherever it lands.
TEST_P(PanelInteraction, ContextClicksChangeNothing)
{
    std::vector<float> values;
    for (auto* p : processor->getParameters())
        values.push_back(p->getValue());
    // Typed digits live in the keypad and not in a parameter, so the display text is compared as
    // well as the values.
    const auto display = displayText(processor->getKeypad(0)).text;

    std::vector<juce::Point<float>> places;
    for (const auto& k : layout::knobs)
        places.push_back({k.x, k.y});
    for (const auto& sw : layout::switches)
        places.push_back({sw.x, sw.y});
    for (const auto& key : layout::keys)
        places.push_back({key.x + key.w / 2, key.y + key.h / 2});
    for (const auto& n : layout::nudge)
        places.push_back({n.x + n.w / 2, n.y + n.h / 2});
    for (const auto& box : {layout::programDownHit, layout::programUpHit, layout::programNameHit})
        places.push_back({box.x + box.w / 2, box.y + box.h / 2});

    // JUCE's own popup-menu test counts Ctrl with the left button only on macOS; listing it here
    // holds the panel to the same rule on every platform.
    const juce::ModifierKeys contextClicks[] = {
        juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier),
        juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)};
    for (const auto mods : contextClicks)
        for (const auto& at : places)
        {
            SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
            panel->mouseDown(event(pixelAt(at.x, at.y), mods));
            // Far enough to show a wrong grab: 80 units are 40 pixels in the default window, which
            // would move a 0 to 10 knob by 1.2.
            panel->mouseDrag(event(pixelAt(at.x, at.y - 80.0f), mods));
            panel->mouseUp(event(pixelAt(at.x, at.y - 80.0f), mods));
            panel->mouseDoubleClick(event(pixelAt(at.x, at.y), mods, 2));
            EXPECT_EQ(panel->getPressedKey(), -1);
            EXPECT_EQ(panel->getHeldKnob(), -1);
        }
    std::vector<float> after;
    for (auto* p : processor->getParameters())
        after.push_back(p->getValue());
    EXPECT_EQ(after, values);
    EXPECT_EQ(displayText(processor->getKeypad(0)).text, display);
}

namespace
{
// A host that offers a context menu per parameter (VST3's IComponentHandler3), recording what it
// was asked for.
struct RecordingHostContext : juce::AudioProcessorEditorHostContext
{
    // Returns null, as a host without a menu may, so the panel has to cope with that answer. The
    // method is const, hence the mutable list.
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter(const juce::AudioProcessorParameter* p) const override
    {
        asked.push_back(p);
        return nullptr;
    }
    mutable std::vector<const juce::AudioProcessorParameter*> asked;
};
} // namespace

// A right-click on a knob or switch asks the host for that parameter's menu; elsewhere, nothing.
TEST_F(PanelInputTest, ContextClicksAskTheHostForTheParametersMenu)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
    RecordingHostContext host;
    editor->setHostContext(&host);
    // Finds the panel the editor made for itself; the fixture's own panel has no editor around it
    // and so no host to ask.
    auto* inEditor = [&]() -> VRXT590Panel*
    {
        for (auto* child : editor->getChildren())
            if (auto* p = dynamic_cast<VRXT590Panel*>(child))
                return p;
        return nullptr;
    }();
    ASSERT_NE(inEditor, nullptr);
    // Scale and events are built by hand here, because the fixture's scale() and event() refer to
    // its own panel.
    const float s = (float) inEditor->getWidth() / layout::width;
    auto rightClick = [&](float x, float y)
    {
        const juce::Point<float> pixel(x * s, y * s);
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), pixel,
                                 juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, inEditor,
                                 inEditor, now, pixel, now, 1, false);
        inEditor->mouseDown(e);
        inEditor->mouseUp(e);
    };

    const auto& feedbackKnob = layout::knobs[2];
    rightClick(feedbackKnob.x, feedbackKnob.y);
    const auto& lockSwitch = layout::switches[2];
    rightClick(lockSwitch.x, lockSwitch.y);
    const auto& key = layout::keys[0];
    rightClick(key.x + key.w / 2, key.y + key.h / 2); // a key has no parameter
    const auto& reset = layout::switches[(size_t) layout::resetSwitch];
    rightClick(reset.x, reset.y); // nor has the reset switch

    // Exactly two requests for four clicks: the key and the reset switch asked for nothing. It
    // also guards the indexing below.
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[0], processor->parameterFor(layout::knobId(2)));
    EXPECT_EQ(host.asked[1], processor->parameterFor(*layout::switchId(2)));
    // The host was declared after the editor and is destroyed first, so the editor must let go of
    // it before the scope ends.
    editor->setHostContext(nullptr);
}
