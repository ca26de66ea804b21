/*
 * Runs a three-state cycle, hidden to showing to finishing and back, around one looping animation.
 * Show and Finish only request changes; UpdateAutosaveIndicator advances the menu and completes
 * the hiding. The state is kept even while no menu exists, and OnAutosaveMenuBuilt then starts the
 * animation late.
 */
#include "game/ui/AutosaveIndicator.h"

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "game/ui/PopupMenus_local.h"

namespace {

AutosaveState g_state = kAutosaveHidden;

MenuAnimation* SaveAnimation() {
    Menu* menu = GetPopupMenus().autosave;
    return menu != nullptr ? menu->FindAnimation("save") : nullptr;
}

}  // namespace

namespace AutosaveIndicator {

void Show() {
    if (g_state != kAutosaveHidden) return;
    if (Menu* menu = GetPopupMenus().autosave) menu->PlayAnimationLooped(menu->FindAnimation("save"));
    g_state = kAutosaveShowing;
}

void Finish() {
    if (g_state != kAutosaveShowing) return;
    MenuAnimation* save = SaveAnimation();
    if (save == nullptr) {
        g_state = kAutosaveHidden;
        return;
    }
    // Only the repeat is cleared, so the animation can run out.
    save->SetLooping(false);
    g_state = kAutosaveFinishing;
}

bool IsShown() { return g_state == kAutosaveShowing; }
AutosaveState GetState() { return g_state; }

}  // namespace AutosaveIndicator

// The popups must already hold the autosave menu when this is called.
void OnAutosaveMenuBuilt() {
    // A write started before the menu existed.
    Menu* menu = GetPopupMenus().autosave;
    if (g_state == kAutosaveShowing) menu->PlayAnimationLooped(menu->FindAnimation("save"));
}

void UpdateAutosaveIndicator(float dt) {
    Menu* menu = GetPopupMenus().autosave;
    if (g_state == kAutosaveHidden || menu == nullptr) return;
    menu->Update(dt);
    MenuAnimation* save = menu->FindAnimation("save");
    // Tested after the menu's update, so an animation ending in this step hides the indicator at
    // once.
    if (g_state == kAutosaveFinishing && save != nullptr && !menu->IsAnimationPlaying(save)) g_state = kAutosaveHidden;
}
