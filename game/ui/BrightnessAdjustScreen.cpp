/*
 * Lets the player tune the picture's brightness on a menu driven by three states. Start records
 * the entry values and builds the menu, Update moves the state on once the menu's animations have
 * stopped, and both input handlers turn their event into one Action for TakeAction, which changes
 * the values or calls Leave. The boot flag set in Start decides which prompts show, whether back
 * works, where Update goes after the outro and whether Stop may write the save.
 */
#include "game/ui/BrightnessAdjustScreen.h"

#include <cstdio>

#include "engine/math/FloatCompare.h"
#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kNameSize = 64;
constexpr int kOpeningCutscene = 0;
// The music fades over this many beats of the front-end clock on the way into the opening.
constexpr float kBootFadeBeats = 2.0f;

}  // namespace

void BrightnessAdjustScreen::Load() {
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    // The null check keeps a repeated Load from overwriting the pointer and losing the reference
    // that Unload releases.
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kBrightnessMenuFile);
}

void BrightnessAdjustScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void BrightnessAdjustScreen::Start() {
    m_entryBrightness = GetBrightness();
    m_entryCalibration = GetDisplayCalibration();
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    // Leaves the highlight to the focused widget alone. OnFocusMoved later switches one off and
    // the next on, so it relies on this starting point.
    for (Widget* widget : m_menu->widgets)
        if (widget != nullptr && widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(widget, false);
    Play("intro", false);
    m_state = kBrightnessIntro;
    // Must be set before ShowPrompts, which picks the prompts by this flag.
    m_bootMode = GetPreviousScreenId() == kMenuSplash;
    ShowPrompts(IsKeyboardInputActive());
    if (m_bootMode) {
        CutsceneScreen::SetCutscene(kOpeningCutscene);
        if (MenuScreen* cutscene = GetScreen(kMenuCutscene)) cutscene->Load();
    }
}

void BrightnessAdjustScreen::Stop() {
    // A null menu means no visit is open, so a second Stop writes nothing.
    if (m_bootMode && m_menu != nullptr &&
        (!NearlyEqual(GetBrightness(), m_entryBrightness) || !NearlyEqual(GetDisplayCalibration(), m_entryCalibration)))
        SaveGame::Write();
    delete m_menu;
    m_menu = nullptr;
}

void BrightnessAdjustScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    // Each change of state waits for the running animation to finish. A looping one does not
    // finish by itself, which is why Leave stops "idle" before the outro.
    if (!m_menu->AreAnimationsStopped()) return;
    if (m_state == kBrightnessIntro) {
        Play("idle", true);
        m_state = kBrightnessActive;
    } else if (m_state == kBrightnessLeaving) {
        if (!m_bootMode) {
            PopScreen();
        } else if (!SaveGame::IsSavingDisabled()) {
            SwitchToScreen(kMenuAutosaveNotification);
        } else {
            // Leave has only asked for a fade, so the music is stopped outright before the
            // cutscene takes over.
            StopMenuMusic();
            SwitchToScreen(kMenuCutscene);
        }
    }
}

void BrightnessAdjustScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

bool BrightnessAdjustScreen::OnButtonDown(const InputEvent& event) {
    if (m_state != kBrightnessActive || m_menu == nullptr) return false;
    // The first match wins, so an event that fits both accept and a direction counts as accept.
    // What TakeAction turns down, such as back in boot mode, goes on to the menu.
    const Action action = IsKeyMenuAccept(event)  ? kAccept
                          : IsKeyMenuBack(event)  ? kBack
                          : IsKeyMenuUp(event)    ? kUp
                          : IsKeyMenuDown(event)  ? kDown
                          : IsKeyMenuLeft(event)  ? kLeft
                          : IsKeyMenuRight(event) ? kRight
                                                  : kNoAction;
    return TakeAction(action) || m_menu->OnKeyDown(event);
}

bool BrightnessAdjustScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kBrightnessActive || m_menu == nullptr) return false;
    const Action action = IsPadMenuAccept(event)  ? kAccept
                          : IsPadMenuBack(event)  ? kBack
                          : IsPadMenuUp(event)    ? kUp
                          : IsPadMenuDown(event)  ? kDown
                          : IsPadMenuLeft(event)  ? kLeft
                          : IsPadMenuRight(event) ? kRight
                                                  : kNoAction;
    return TakeAction(action) || m_menu->OnPadButtonDown(event);
}

void BrightnessAdjustScreen::OnInputModeChanged(bool keyboard) {
    if (m_menu != nullptr) ShowPrompts(keyboard);
}

void BrightnessAdjustScreen::OnFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr) return;
    if (from != nullptr) SetHighlight(from, false);
    if (to != nullptr) SetHighlight(to, true);
}

bool BrightnessAdjustScreen::TakeAction(Action action) {
    switch (action) {
        case kAccept:
            // The screen's confirmation is the back sound.
            PlayMenuBackSound();
            // The values go to the save data here, while SaveGame::Write is called from Stop, in
            // boot mode alone.
            SaveGame::SetDisplayCalibration(GetDisplayCalibration());
            SaveGame::SetBrightness(GetBrightness());
            Leave();
            return true;
        case kBack:
            // On the way into the game there is nothing to go back to.
            if (m_bootMode) return false;
            PlayMenuBackSound();
            // The preview has already changed the live values, so without these two calls back
            // would keep the change.
            SetBrightness(m_entryBrightness);
            ApplyDisplayCalibration(m_entryCalibration);
            Leave();
            return true;
        case kUp:
        case kDown:
            ApplyDisplayCalibration(GetDisplayCalibration());
            PlayMenuMoveSound();
            return true;
        case kLeft:
        case kRight:
            // From 0.5, right asks for 0.6 and left for 0.4. The save data is not touched until
            // accept.
            SetBrightness(GetBrightness() + (action == kLeft ? -kBrightnessStep : kBrightnessStep));
            PlayMenuMoveSound();
            return true;
        case kNoAction:
            break;
    }
    return false;
}

void BrightnessAdjustScreen::Leave() {
    // Left looping, this animation would keep AreAnimationsStopped false and Update would never
    // get past the outro.
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    Play("outro", false);
    m_state = kBrightnessLeaving;
    if (!m_bootMode) return;
    const BeatClock* clock = SoundManager::GetMenuBeatClock();
    // The fade follows the tempo: at 0.5 seconds per beat, two beats give 1 second. Without a
    // clock the length is 0.
    FadeOutMenuMusic(clock != nullptr ? kBootFadeBeats * clock->GetSecondsPerBeat() : 0.0f);
}

// Needs a menu and an up-to-date m_bootMode. The first two widgets follow the mode alone; of the
// other four exactly one is shown, so a boot visit on a gamepad shows "buttonsController".
void BrightnessAdjustScreen::ShowPrompts(bool keyboard) {
    m_menu->SetWidgetVisible("buttonsBoot", m_bootMode);
    m_menu->SetWidgetVisible("buttonsMenu", !m_bootMode);
    m_menu->SetWidgetVisible("buttonsDefault", m_bootMode && keyboard);
    m_menu->SetWidgetVisible("buttonsDefault2", !m_bootMode && keyboard);
    m_menu->SetWidgetVisible("buttonsController", m_bootMode && !keyboard);
    m_menu->SetWidgetVisible("buttonsController2", !m_bootMode && !keyboard);
}

// The highlight is a separate widget named after its owner: "play" is lit by "selectplay".
// snprintf cuts the built name at 63 characters, and a cut name would no longer match.
void BrightnessAdjustScreen::SetHighlight(const Widget* widget, bool visible) {
    char name[kNameSize];
    std::snprintf(name, sizeof name, "select%s", widget->name);
    m_menu->SetWidgetVisible(name, visible);
}

void BrightnessAdjustScreen::Play(const char* animation, bool looped) {
    MenuAnimation* found = m_menu->FindAnimation(animation);
    // An animation the menu lacks is not started, so Update has no such animation to wait for and
    // the state can still move on.
    if (found == nullptr) return;
    if (looped)
        m_menu->PlayAnimationLooped(found);
    else
        m_menu->PlayAnimationOnce(found);
}
