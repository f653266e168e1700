/*
 * Checks the program menu at three levels: the menu tree with its texts and ticks, the handler
 * that receives a chosen ID, and the real menu on screen. Item IDs are program numbers plus one,
 * which leaves 0 free for a dismissed menu. The tree and area tests need no processor instance.
 * The choice test works on the fixture's panel and processor, and the last one opens a window,
 * compares screen shots from before and after a click, and closes the menu in two ways.
 */
#include "PanelInputFixture.h"
#include "common/ScreenGrab.h"
#include "editor/ProgramMenu.h"

namespace
{
using vrxtest::grabScreen;

// One menu item reduced to what the tests compare. The sub pointer is borrowed from the menu, so
// it is valid only while that menu lives; it is null for an item without a submenu.
struct Entry
{
    juce::String text;
    int id;
    bool ticked;
    const juce::PopupMenu* sub;
};

// Lists a single level, because the iterator does not descend into submenus by default; call it
// again on sub for the next level. It also expects the items it meets to be enabled.
std::vector<Entry> entries(const juce::PopupMenu& menu)
{
    std::vector<Entry> result;
    juce::PopupMenu::MenuItemIterator it(menu);
    while (it.next())
    {
        const auto& item = it.getItem();
        EXPECT_TRUE(item.isEnabled) << item.text;
        result.push_back({item.text, item.itemID, item.isTicked, item.subMenu.get()});
    }
    return result;
}

} // namespace

TEST(ProgramMenu, GroupsTheProgramsByCategoryAndTicksTheCurrentOne)
{
    const auto& programs = VRXT590AudioProcessor::factoryPresets();
    const juce::StringArray categories{"SIGNATURE", "ARPEGGIO", "PITCH STAIRS", "QUAD SPACE", "MOVEMENT",
                                       "RHYTHM",    "TEXTURE",  "DUB FEEDBACK", "S70 SINGLE", "CLASSIC QUAD"};
    // First program of each category, closed by 201 as an end mark, so category c runs from
    // firstOf[c] up to but not including firstOf[c + 1]. ARPEGGIO, for example, is 17 to 46,
    // thirty programs. Program 0 lies before the first range and belongs to no category.
    const int firstOf[] = {1, 17, 47, 67, 92, 112, 136, 151, 161, 186, 201};

    // INIT, a program inside a category, and both ends of the last category, where an off-by-one
    // in the ranges would show. With 0 no category may be ticked.
    for (const int current : {0, 20, 186, 200})
    {
        SCOPED_TRACE(testing::Message() << "current " << current);
        const auto menu = buildProgramMenu(programs, current);
        const auto top = entries(menu);
        // Stops the test on a wrong size, since the loop below indexes top up to 10.
        ASSERT_EQ(top.size(), 11u);
        EXPECT_EQ(top[0].text, "000 INIT");
        EXPECT_EQ(top[0].id, 1);
        EXPECT_EQ(top[0].sub, nullptr);
        EXPECT_EQ(top[0].ticked, current == 0);

        for (int c = 0; c < categories.size(); ++c)
        {
            const auto& group = top[(size_t) c + 1];
            EXPECT_EQ(group.text, categories[c]);
            ASSERT_NE(group.sub, nullptr);
            const bool holdsCurrent = current >= firstOf[c] && current < firstOf[c + 1];
            EXPECT_EQ(group.ticked, holdsCurrent) << group.text;

            const auto items = entries(*group.sub);
            ASSERT_EQ((int) items.size(), firstOf[c + 1] - firstOf[c]) << group.text;
            for (int j = firstOf[c]; j < firstOf[c + 1]; ++j)
            {
                const auto& item = items[(size_t) (j - firstOf[c])];
                EXPECT_EQ(item.id, j + 1);
                EXPECT_EQ(item.text, programItemText(j, programs[(size_t) j].name));
                EXPECT_EQ(item.ticked, j == current) << item.text;
            }
        }
    }

    // ARPEGGIO is at index 2, behind INIT and SIGNATURE, and program 20 is its item 20 - 17 = 3.
    // The inner temporary list may go at once because sub belongs to menu.
    const auto menu = buildProgramMenu(programs, 20);
    const auto arpeggio = entries(*entries(menu)[2].sub);
    EXPECT_EQ(arpeggio[3].text, "020 ARP MIN7 FALL");
    EXPECT_TRUE(arpeggio[3].ticked);
    EXPECT_EQ(programItemText(16, "BRISKEL 4"), "016 BRISKEL 4");
}

TEST(ProgramMenu, OpensUnderTheNameWindow)
{
    // At half size the top edge is 34.5 * 0.5 = 17.25, which rounds down to 17.
    EXPECT_EQ(programMenuArea(0.5f), juce::Rectangle<int>(454, 17, 140, 17));
    EXPECT_EQ(programMenuArea(1.0f), juce::Rectangle<int>(908, 35, 280, 34)); // 34.5 rounds up
}

TEST_F(PanelInputTest, ChoosingFromTheMenuSelectsTheProgramAndDismissingChangesNothing)
{
    auto choose = programChoiceHandler(*panel);
    processor->setCurrentProgram(4);
    // An edit on top of program 4, so that a dismissal which loaded the program again would
    // overwrite it.
    processor->setParam(ids::in[0], 7.0f);

    choose(0);
    EXPECT_EQ(processor->getCurrentProgram(), 4);
    EXPECT_EQ(value(ids::in[0]), 7.0f);

    choose(187);
    EXPECT_EQ(processor->getCurrentProgram(), 186);
    EXPECT_EQ(value(ids::in[0]), processor->factoryPresets()[186].settings.unit[0].in[0]);

    choose(9999); // not a program: ignored
    EXPECT_EQ(processor->getCurrentProgram(), 186);

    // A menu that outlives its panel must not touch it.
    panel.reset();
    choose(10);
    EXPECT_EQ(processor->getCurrentProgram(), 186);
}

// Shown in a real window under the name window, drawn by the editor's look-and-feel.
TEST_F(EditorTest, ClickingTheNameWindowShowsTheMenuBelowIt)
{
    processor->setCurrentProgram(20);
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
    auto* panel = dynamic_cast<VRXT590Panel*>(editor->getChildComponent(0));
    ASSERT_NE(panel, nullptr);

    juce::DocumentWindow window("VRX T590", juce::Colours::darkgrey, 0);
    window.setUsingNativeTitleBar(false);
    // The window does not own the editor; the unique_ptr does, which lets the test destroy the
    // editor while the window still exists.
    window.setContentNonOwned(editor.get(), true);
    window.setTopLeftPosition(0, 0);
    window.setVisible(true);
    pumpMessages(500);

    const auto dir = juce::File(VRX_BINARY_DIR);
    const auto before = grabScreen(dir.getChildFile("program-menu-closed.png"));
    ASSERT_TRUE(before.isValid());

    const auto name = vrxt590::layout::programNameHit;
    const auto s = panel->scale();
    const juce::Point<float> at((name.x + name.w / 2) * s, (name.y + name.h / 2) * s);
    const auto now = juce::Time::getCurrentTime();
    panel->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0, 0,
                                      0, 0, panel, panel, now, at, now, 1, false));

    // The menu covers the panel just below the name window.
    const auto nameArea = panel->localAreaToGlobal(programMenuArea(s));
    const juce::Rectangle<int> below(nameArea.getX() + 10, nameArea.getBottom() + 20, 100, 60);
    auto coversBelow = [&](const juce::Image& shot)
    {
        // Samples every second pixel both ways: 50 x 30 = 1500 points, of which more than 1125
        // must differ from the closed shot.
        int changed = 0, total = 0;
        for (int y = below.getY(); y < below.getBottom(); y += 2)
            for (int x = below.getX(); x < below.getRight(); x += 2, ++total)
                changed += before.getPixelAt(x, y) != shot.getPixelAt(x, y) ? 1 : 0;
        return changed > total * 3 / 4;
    };
    // The menu opens asynchronously; it is up once it is the modal window and drawn on screen.
    auto menuShown = [&](const juce::Image& shot)
    { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 && coversBelow(shot); };
    const auto after = vrxtest::grabScreenShowing(
        dir.getChildFile("program-menu.png"), [](int ms) { pumpMessages(ms); }, menuShown);
    ASSERT_TRUE(after.isValid());
    EXPECT_TRUE(coversBelow(after));

    // The result tells whether a menu was open: true here, false once it has gone.
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages(200);
    EXPECT_EQ(processor->getCurrentProgram(), 20);
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());

    // Closing the editor while the menu is open dismisses it without touching the gone panel.
    panel->showProgramMenu();
    pumpMessages(200);
    // Detach the editor before destroying it. The raw panel pointer must not be used after the
    // reset.
    window.clearContentComponent();
    editor.reset();
    pumpMessages(200);
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ(processor->getCurrentProgram(), 20);
}
