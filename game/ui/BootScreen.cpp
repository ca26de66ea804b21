/*
 * Plays the logo animation once with a delayed sound, then switches to the products screen. Load
 * takes the menu resource and the sound group, Unload gives both back, and the menu itself exists
 * only between Start and Stop. Update drives everything and acts only in the logo state.
 */
#include "game/ui/BootScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderScene.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/FrameSound.h"
#include "game/ui/ScreenSwitch.h"

namespace {

constexpr char kBootMenu[] = "Menus/Boot.qzmenu";
constexpr char kLogoAnimation[] = "vortel";

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

}  // namespace

BootScreen::~BootScreen() { delete m_menu; }

void BootScreen::Load() {
    // Also runs at start-up before the stack exists; a second call takes nothing again.
    if (m_menuResource != nullptr) return;
    m_menuResource = MenuResource::Load(kBootMenu);
    LoadSoundGroup(kBootSoundGroup);
}

bool BootScreen::IsLoaded() {
    return IsReady(m_menuResource) && IsSoundBankLoaded(GetSoundSystemState().banks[kBootSoundGroup]);
}

void BootScreen::Start() {
    delete m_menu;
    // Without a ready resource the menu stays null, and the first Update moves straight on.
    m_menu = IsReady(m_menuResource) ? new Menu(m_menuResource) : nullptr;
    m_soundDelay = kBootSoundDelay;
    if (m_menu != nullptr)
        if (MenuAnimation* logo = m_menu->FindAnimation(kLogoAnimation)) m_menu->PlayAnimationOnce(logo);
    m_state = kBootLogo;
}

void BootScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
    // Back to idle, so a later Update cannot switch screens again.
    m_state = kBootIdle;
}

void BootScreen::Unload() {
    UnloadSoundGroup(kBootSoundGroup);
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void BootScreen::Update(float dt) {
    UpdateSoundInStep(dt);
    if (m_menu != nullptr) m_menu->Update(dt);
    if (m_state != kBootLogo) return;
    if (m_menu == nullptr || m_menu->AreAnimationsStopped()) {
        SwitchToScreen(kMenuProducts);
        return;
    }
    // An exact comparison works because -1 is only ever assigned: the subtraction below runs when
    // dt is at most the delay, so it never goes below zero.
    if (m_soundDelay == -1.0f) return;
    // With 0.01 s left and a step of 0.016 s the sound plays now; a step of exactly 0.01 s leaves
    // 0, and the next positive step plays it.
    if (dt > m_soundDelay) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundIdToEvent(kBootSound), 1.0f);
        m_soundDelay = -1.0f;
    } else {
        m_soundDelay -= dt;
    }
}

// The view flag is ignored, so both views use the 1280 by 720 projection.
void BootScreen::RenderOverlay(bool) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (m_menu != nullptr) m_menu->Draw();
    scene.End();
}
