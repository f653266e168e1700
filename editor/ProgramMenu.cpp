// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ProgramMenu.h"

#include "editor/Panel.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr int kNumberDigits = 3;
}

juce::String programItemText(int program, const juce::String& name)
{
    return juce::String(program).paddedLeft('0', kNumberDigits) + " " + name;
}

juce::PopupMenu buildProgramMenu(const std::vector<FactoryPreset>& programs, int current)
{
    juce::PopupMenu menu;
    if (programs.empty())
        return menu;

    // The menu framework reserves ID 0 for "nothing chosen".
    menu.addItem(1, programItemText(0, programs[0].name), true, current == 0);

    juce::String category;
    juce::PopupMenu sub;
    bool subTicked = false;
    const auto addSub = [&]
    {
        if (category.isNotEmpty())
            menu.addSubMenu(category, sub, true, juce::Image(), subTicked);
    };

    for (int j = 1; j < (int) programs.size(); ++j)
    {
        const juce::String itsCategory(programs[(size_t) j].category);
        if (itsCategory != category)
        {
            addSub();
            sub = juce::PopupMenu();
            subTicked = false;
            category = itsCategory;
        }
        sub.addItem(j + 1, programItemText(j, programs[(size_t) j].name), true, j == current);
        subTicked = subTicked || j == current;
    }
    addSub();
    return menu;
}

juce::Rectangle<int> programMenuArea(float scale)
{
    const auto& t = vrxt590::layout::programMenuTarget;
    const auto round = [scale](float v) { return (int) std::lround(v * scale); };
    return {round(t.x), round(t.y), round(t.w), round(t.h)};
}

std::function<void(int)> programChoiceHandler(VRXT590Panel& panel)
{
    // The menu can outlive the panel (the editor closes while it is open).
    return [safe = juce::Component::SafePointer<VRXT590Panel>(&panel)](int result)
    {
        if (result < 1 || safe == nullptr)
            return;
        safe->processor.setCurrentProgram(result - 1);
        safe->timerCallback();
    };
}

void OpenMenuGuard::close()
{
    // Ending its modal state dismisses the menu (its callback gets 0) and deletes the window.
    if (window != nullptr && window->isCurrentlyModal())
    {
        window->setVisible(false);
        window->exitModalState(0);
    }
    window = nullptr;
}

void VRXT590Panel::showProgramMenu()
{
    auto menu = buildProgramMenu(VRXT590AudioProcessor::factoryPresets(), processor.getCurrentProgram());
    const auto area = localAreaToGlobal(programMenuArea(scale()));
    // Menus do not inherit from their target component, so hand over the editor's look.
    menu.setLookAndFeel(&getLookAndFeel());
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int modalBefore = modal.getNumModalComponents();
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withTargetScreenArea(area),
                       programChoiceHandler(*this));
    // The menu window enters its modal state before showMenuAsync returns.
    openMenu.window = modal.getNumModalComponents() > modalBefore ? modal.getModalComponent(0) : nullptr;
}
