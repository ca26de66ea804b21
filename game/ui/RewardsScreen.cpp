/*
 * Shows reward goals by category and runs the page through intro, active and outro. The menu
 * reports focus changes to OnFocusMoved, which moves the highlight and refills the same ten labels
 * and checkmarks for the new category. Update advances the state when the menu's animations have
 * stopped, and input counts only in between. Load must come before Start, which builds the menu
 * from the loaded file, and Stop deletes that menu before Unload releases the file.
 */
#include "game/ui/RewardsScreen.h"

#include <cstdio>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/RewardTexts.h"
#include "game/save/SaveGame.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kNameSize = 64;

struct Category {
    const char* name;
    int base;
};
// The perfects have no entry: their base is 0, which is also the result for a name not found here.
constexpr Category kCategories[] = {
    {"Jump", 10},       {"Avoid", 20},       {"Attack", 30}, {"Dance", 40},
    {"Difficulty", 50}, {"Exploration", 60}, {"Gold", 70},   {"Score", 80},
};

// The popup says these more briefly.
const char* const kSingleLevelTexts[] = {
    "Get a Perfect in one Level!",  "Get a Double Perfect in one Level!",  "Get a Triple Perfect in one Level!",
    "Get a Perfect+ in one Level!", "Get a Double Perfect+ in one Level!", "Get a Triple Perfect+ in one Level!",
};
constexpr int kSingleLevelCount = static_cast<int>(sizeof kSingleLevelTexts / sizeof kSingleLevelTexts[0]);

// The highlight is a separate widget named after its button: "Jump" is marked by "selectJump". A
// null widget, as when no focus existed before, is ignored.
void SetHighlight(Menu* menu, const Widget* widget, bool visible) {
    if (widget == nullptr) return;
    char name[kNameSize];
    std::snprintf(name, sizeof name, "select%s", widget->name);
    menu->SetWidgetVisible(name, visible);
}

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

}  // namespace

int GetRewardCategoryBase(const char* widgetName) {
    for (const Category& category : kCategories)
        if (widgetName != nullptr && std::strcmp(widgetName, category.name) == 0) return category.base;
    return 0;
}

// Rewards 0 to 5 use the short wording and 6 onwards the shared texts; an index out of range gives
// an empty string, so neither table is read past its end.
const char* GetRewardsPageText(int reward) {
    if (reward < 0 || reward >= kSaveRewardCount) return "";
    return reward < kSingleLevelCount ? kSingleLevelTexts[reward] : RewardTexts[reward];
}

void RewardsScreen::Load() {
    // The scope covers the load below, so the game's menu pool is the one in effect while the file
    // is requested.
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kRewardsMenuFile);
}

void RewardsScreen::Start() {
    m_screenState = kRewardsIntro;
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    // The listener is set before Reset so that the first focus reaches OnFocusMoved and fills the
    // labels. The menu pointer must be set by then as well, since that method returns early
    // without it.
    m_menu->SetListener(this);
    m_menu->Reset();
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        // Every other button's highlight is switched off, leaving just the focused one marked.
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(m_menu, widget, false);
    }
    PlayOnce(m_menu, "intro");
    ShowButtonPrompts(IsKeyboardInputActive());
    // The music is changed only if menu music is already active; this page does not start it from
    // silence.
    if (IsMenuMusicActive()) SwitchMenuMusic(kRewardsMenuMusic);
}

void RewardsScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
}

void RewardsScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void RewardsScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    if (m_screenState == kRewardsIntro) {
        if (m_menu->AreAnimationsStopped()) {
            // The loop starts only after the intro has stopped, because a running loop would keep
            // AreAnimationsStopped from becoming true.
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
            m_screenState = kRewardsActive;
        }
    } else if (m_screenState == kRewardsOutro && m_menu->AreAnimationsStopped()) {
        SwitchToScreen(kMenuMainMenu);
    }
}

void RewardsScreen::RenderOverlay(bool) {
    if (m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool RewardsScreen::OnButtonDown(const InputEvent& event) {
    // Ignoring input outside the active state also keeps a second back press from starting the
    // outro again.
    if (m_screenState != kRewardsActive || m_menu == nullptr) return false;
    if (IsKeyMenuBack(event)) {
        BeginOutro();
        return true;
    }
    return m_menu->OnKeyDown(event);
}

bool RewardsScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kRewardsActive || m_menu == nullptr) return false;
    if (IsPadMenuBack(event)) {
        BeginOutro();
        return true;
    }
    return m_menu->OnPadButtonDown(event);
}

void RewardsScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void RewardsScreen::OnFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr) return;
    SetHighlight(m_menu, from, false);
    if (to != nullptr) {
        SetHighlight(m_menu, to, true);
        ShowCategory(to);
    }
    // The focus set by Start arrives during the intro and so makes no sound.
    if (m_screenState == kRewardsActive) PlayMenuMoveSound();
}

void RewardsScreen::ShowCategory(const Widget* widget) {
    const int base = GetRewardCategoryBase(widget->name);
    char name[kNameSize];
    for (int n = 1; n <= kRewardsPerCategory; ++n) {
        // Labels count from 1 and rewards from the base: for "Gold", base 70, label1 shows reward
        // 70 and label10 shows 79.
        const int reward = base + n - 1;
        std::snprintf(name, sizeof name, "label%d", n);
        m_menu->SetWidgetText(name, GetRewardsPageText(reward));
        std::snprintf(name, sizeof name, "checkmark%d", n);
        m_menu->SetWidgetVisible(name, SaveGame::IsRewardUnlocked(reward));
    }
}

void RewardsScreen::BeginOutro() {
    PlayMenuBackSound();
    // The looping idle has to be stopped here, or Update would never see all animations stopped
    // and the page would not leave.
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    PlayOnce(m_menu, "outro");
    m_screenState = kRewardsOutro;
}

void RewardsScreen::ShowButtonPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
