/*
 * Shows the autosave notice as a small state machine: intro, idle, prompt, outro, then the opening
 * cutscene. Enter records a state and starts its animation, and Update moves on when animations or
 * the idle time run out. The prompt is the exception: it waits until an accept key or button calls
 * Leave. The menu resource lives from Load to Unload, while the menu built from it lives from
 * Start to Stop.
 */
#include "game/ui/AutosaveNotificationScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr char kNoticeMenu[] = "Menus/AutosaveNotification.qzmenu";
constexpr int kOpeningCutscene = 0;

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

void PlayLooped(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationLooped(animation);
}

}  // namespace

AutosaveNotificationScreen::~AutosaveNotificationScreen() { delete m_menu; }

void AutosaveNotificationScreen::Load() {
    // Taking the resource only when none is held keeps one Load matched by the single Release in
    // Unload.
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kNoticeMenu);
}

bool AutosaveNotificationScreen::IsLoaded() { return IsReady(m_menuResource); }

void AutosaveNotificationScreen::Start() {
    // Start may follow an earlier Start without a Stop, so the old menu goes first; deleting null
    // does nothing.
    delete m_menu;
    m_menu = nullptr;
    if (IsReady(m_menuResource)) {
        m_menu = new Menu(m_menuResource);
        m_menu->SetListener(this);
        m_menu->Reset();
        for (int i = 0; i < m_menu->widgets.Num(); ++i) {
            Widget* widget = m_menu->widgets[i];
            if (widget == nullptr || widget->GetType() != kWidgetSubMenu) continue;
            // The icon's animation belongs to the nested menu, so it is looked up and played
            // there, not in m_menu.
            if (Menu* nested = static_cast<SubMenuWidget*>(widget)->nested) PlayLooped(nested, "save");
        }
    }
    Enter(kNoticeIntro);
    // With no idle time left, the first update in the idle state already falls to zero or below
    // and brings the prompt.
    m_idleTime = 0.0f;
    ShowPrompts(IsKeyboardInputActive());
    // The opening loads while the notice is read.
    CutsceneScreen::SetCutscene(kOpeningCutscene);
    if (MenuScreen* cutscene = GetScreen(kMenuCutscene)) cutscene->Load();
}

void AutosaveNotificationScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
}

void AutosaveNotificationScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void AutosaveNotificationScreen::Enter(int32_t state) {
    // Set before the menu check, so the sequence still advances when the menu could not be built.
    m_state = state;
    if (m_menu == nullptr) return;
    switch (state) {
        case kNoticeIntro:
            PlayOnce(m_menu, "intro");
            break;
        case kNoticeIdle:
            m_menu->StopAnimations();
            PlayLooped(m_menu, "idle");
            break;
        case kNoticePrompt:
            // Unlike idle and outro, this case does not call StopAnimations first.
            PlayOnce(m_menu, "buttonPrompt");
            break;
        case kNoticeOutro:
            m_menu->StopAnimations();
            PlayOnce(m_menu, "outro");
            break;
        default:
            break;
    }
}

void AutosaveNotificationScreen::Update(float dt) {
    if (m_menu != nullptr) m_menu->Update(dt);
    UpdateSoundInStep(dt);
    // Read after the menu's update, so an animation that ended in this step counts. Without a menu
    // the intro and outro count as over at once.
    const bool still = m_menu == nullptr || m_menu->AreAnimationsStopped();
    switch (m_state) {
        case kNoticeIntro:
            if (still) Enter(kNoticeIdle);
            break;
        case kNoticeIdle:
            // The idle animation loops, so this state ends by time and not by the animations
            // stopping.
            m_idleTime -= dt;
            if (m_idleTime <= 0.0f) Enter(kNoticePrompt);
            break;
        case kNoticeOutro:
            if (still) {
                StopMenuMusic();
                SwitchToScreen(kMenuCutscene);
            }
            break;
        default:
            break;
    }
}

void AutosaveNotificationScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    // The small view gets its own projection, but the notice is drawn in the large view only.
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

void AutosaveNotificationScreen::Leave() {
    PlayMenuMoveSound();
    Enter(kNoticeOutro);
}

bool AutosaveNotificationScreen::OnButtonDown(const InputEvent& event) {
    // Leave changes the state at once, so a second accept during the outro is turned away here and
    // cannot restart it.
    if (m_state != kNoticePrompt) return false;
    if (IsKeyMenuAccept(event)) {
        Leave();
        return true;
    }
    return m_menu != nullptr && m_menu->OnKeyDown(event);
}

bool AutosaveNotificationScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kNoticePrompt) return false;
    if (IsPadMenuAccept(event)) {
        Leave();
        return true;
    }
    return m_menu != nullptr && m_menu->OnPadButtonDown(event);
}

void AutosaveNotificationScreen::OnInputModeChanged(bool keyboard) { ShowPrompts(keyboard); }

void AutosaveNotificationScreen::ShowPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
