/*
 * Drives a menu through intro, idle and outro and then switches to the level results. Load fetches
 * the menu resource, Start builds the menu from it, and Update moves the state on once the menu's
 * animations have stopped. Key, pad and menu events can start the outro only from idle, through
 * Leave. The menu may be null when its resource was not ready at Start; the states still advance
 * then, so the player can accept and reach the results.
 */
#include "game/ui/KeyPalaceUnlockScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderScene.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr char kKeyPalaceMenu[] = "Menus/KeyPalaceUnlock.qzmenu";
constexpr int kWorldArtCount = 5;
constexpr int32_t kLeaveCodeA = 9;
constexpr int32_t kLeaveCodeB = 10;

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

}  // namespace

KeyPalaceUnlockScreen::~KeyPalaceUnlockScreen() { delete m_menu; }

void KeyPalaceUnlockScreen::Load() {
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kKeyPalaceMenu);
    LoadSoundGroup27();
}

void KeyPalaceUnlockScreen::Start() {
    // Deleting first lets Start run again without a Stop between, and leaves null behind if the
    // resource is not ready.
    delete m_menu;
    m_menu = nullptr;
    if (IsReady(m_menuResource)) {
        m_menu = new Menu(m_menuResource);
        m_menu->SetListener(this);
        m_menu->Reset();
        // World indices count from 0 and the widgets from 1: index 2 shows BackgroundWorld3 and
        // ForegroundWorld3. Index 5 gives 6, which matches no widget, so all the art is hidden.
        const int shown = GetCurrentWorldIndex() + 1;
        for (int i = 1; i <= kWorldArtCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "BackgroundWorld%d", i);
            m_menu->SetWidgetVisible(name, i == shown);
            std::snprintf(name, sizeof name, "ForegroundWorld%d", i);
            m_menu->SetWidgetVisible(name, i == shown);
        }
        PlayOnce(m_menu, "intro");
    }
    ShowPrompts(IsKeyboardInputActive());
    m_state = kKeyUnlockIntro;
    StartMenuLoopSound();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundIdToEvent(kKeyPalaceUnlockSound), 1.0f);
}

void KeyPalaceUnlockScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
}

void KeyPalaceUnlockScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    // The null makes the next Load fetch the resource again; a Start without that Load would run
    // with no menu.
    m_menuResource = nullptr;
}

void KeyPalaceUnlockScreen::Update(float dt) {
    if (m_menu != nullptr) m_menu->Update(dt);
    UpdateSoundInStep(dt);
    UpdateMenuLoopSound(dt);
    // No menu counts as still, so the intro passes to idle on the first update.
    const bool still = m_menu == nullptr || m_menu->AreAnimationsStopped();
    if (m_state == kKeyUnlockIntro && still) {
        if (m_menu != nullptr) {
            m_menu->StopAnimations();
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
        }
        m_state = kKeyUnlockIdle;
    } else if (m_state == kKeyUnlockOutro && still) {
        SwitchToScreen(kMenuLevelResults);
    }
}

void KeyPalaceUnlockScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    // The small view begins and ends its scene without drawing the menu.
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

void KeyPalaceUnlockScreen::Leave() {
    if (m_menu != nullptr) {
        // The looped idle animation has to stop here, or Update would not find the menu still
        // after the outro and the switch would not come.
        m_menu->StopAnimations();
        PlayOnce(m_menu, "outro");
    }
    m_state = kKeyUnlockOutro;
}

bool KeyPalaceUnlockScreen::OnButtonDown(const InputEvent& event) {
    if (m_state != kKeyUnlockIdle) return false;
    if (IsKeyMenuAccept(event)) {
        Leave();
        return true;
    }
    // What is not an accept goes to the menu, which has this screen as its listener and can answer
    // through OnEvent.
    return m_menu != nullptr && m_menu->OnKeyDown(event);
}

bool KeyPalaceUnlockScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kKeyUnlockIdle) return false;
    if (IsPadMenuAccept(event)) {
        Leave();
        return true;
    }
    return m_menu != nullptr && m_menu->OnPadButtonDown(event);
}

bool KeyPalaceUnlockScreen::OnPadButtonUp(const InputEvent& event) {
    // Releases are passed on in any state, unlike presses, which count only in idle.
    return m_menu != nullptr && m_menu->OnPadButtonUp(event);
}

void KeyPalaceUnlockScreen::OnInputModeChanged(bool keyboard) { ShowPrompts(keyboard); }

void KeyPalaceUnlockScreen::OnEvent(int32_t code, Widget*) { OnMenuEvent(code); }

void KeyPalaceUnlockScreen::OnMenuEvent(int32_t code) {
    // Outside idle the codes are ignored, so a second event cannot restart the outro.
    if (m_state != kKeyUnlockIdle) return;
    if (code == kMenuEventBack || code == kLeaveCodeA || code == kLeaveCodeB) Leave();
}

void KeyPalaceUnlockScreen::ShowPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
