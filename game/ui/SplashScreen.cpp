/*
 * Runs the press-start screen and gets a save ready before the game goes on. A press signs the
 * player into slot 0; the state machine in Update then waits for a user, for storage and for the
 * create or load to finish, and plays the outro into the autosave notice. Failures and declined
 * questions lead back to press start. Platform, save, popup and most sound work goes through the
 * m_actions table, so the flow itself does not depend on who carries it out.
 */
#include "game/ui/SplashScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderScene.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameViewport.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr char kSplashMenu[] = "Menus/Splash.qzmenu";
constexpr int kSplashSoundGroup = 26;
constexpr SoundId kOutroSound = 168;
constexpr SoundId kSplashSound = 181;
constexpr SoundId kPressSound = 182;
constexpr SoundId kSplashMusicIntro = 187;
constexpr SoundId kMainMenuMusic = 183;
constexpr float kOutroSoundDelay = 0.7f;
constexpr int32_t kFadeStep = 4;
constexpr int kFemCode = 393;

bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

// A sound played through a cue can be stopped later, as Stop does for the outro sound. Without a
// cue it goes straight to the sound manager and is left to run out.
void PlayDefault(SoundId sound, SoundCue* cue) {
    if (cue != nullptr) {
        cue->PlayEvent(SoundIdToEvent(sound));
        return;
    }
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(SoundIdToEvent(sound), 1.0f);
}

void StartDefaultMusic() {
    // Music that is already active is not started again; only the intro request below is repeated.
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    PlayMenuMusicIntro(kSplashMusicIntro, kMainMenuMusic);
}

void FadeOutDefaultMusic() {
    const BeatClock* clock = SoundManager::GetMenuBeatClock();
    // Two beats of the menu music: at 120 beats a minute a beat is 0.5 s, so the fade takes 1 s.
    // Without a clock the length is 0.
    FadeOutMenuMusic(clock != nullptr ? 2.0f * clock->GetSecondsPerBeat() : 0.0f);
}

void (*g_refreshUserHandle)() = nullptr;

void PrepareDefaultOutro() {
    if (g_refreshUserHandle != nullptr) g_refreshUserHandle();
    if (GetGameViewport() != nullptr) LayoutPlayerViewports();
    SetCurrentWorldIndex(0);
}

// Saving is switched on again too, so a player who turned it off on an earlier visit starts this
// one with saving allowed.
void ResetDefaultSave() {
    ResetSaveGameDefaults();
    SaveGame::EnableSaving();
}

// The entries are matched by position, so they have to stay in the order of the members of
// SplashActions.
const SplashActions kDefaultActions = {
    [] { return PlatformServices::GetLocalUser() != nullptr; },
    // This platform never signs a user in while the game runs.
    [] { return false; },
    SaveGame::IsStorageAvailable,
    SaveGame::CheckStorageDevice,
    SaveGame::IsStorageSelected,
    SaveGame::IsStorageReady,
    SaveGame::IsSavingDisabled,
    ResetDefaultSave,
    SaveGame::Exists,
    SaveGame::Create,
    SaveGame::StartLoad,
    SaveGame::IsLoadPending,
    SaveGame::IsSavePending,
    ErrorPopup::ShowQuestion,
    ErrorPopup::IsBlockingInput,
    PlayDefault,
    StartDefaultMusic,
    FadeOutDefaultMusic,
    PrepareDefaultOutro,
};

// The nested menu of every sub-menu widget plays the animation looped.
void PlayInSubMenus(Menu* menu, const char* name) {
    for (int i = 0; i < menu->widgets.Num(); ++i) {
        Widget* widget = menu->widgets[i];
        if (widget == nullptr || widget->GetType() != kWidgetSubMenu) continue;
        Menu* nested = static_cast<SubMenuWidget*>(widget)->nested;
        if (nested == nullptr) continue;
        if (MenuAnimation* animation = nested->FindAnimation(name)) nested->PlayAnimationLooped(animation);
    }
}

}  // namespace

const SplashActions& GetDefaultSplashActions() { return kDefaultActions; }

void SetUserHandleRefresher(void (*refresh)()) { g_refreshUserHandle = refresh; }

SplashScreen::SplashScreen()
    : MenuScreen(kMenuSplash),
      m_fade(kFadeIn, kFadeStep, Color(0, 0, 0, 255)),
      m_musicCue(true),
      m_outroCue(false),
      m_actions(kDefaultActions) {}

SplashScreen::~SplashScreen() { delete m_menu; }

void SplashScreen::Load() {
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kSplashMenu);
    LoadSoundGroup(kSplashSoundGroup);
    // The menu sounds are shared, so they are requested only if nobody has done so; Unload gives
    // back only this screen's own group.
    if (!AreMenuSoundsRequested()) LoadMenuSounds();
}

bool SplashScreen::IsLoaded() {
    return IsReady(m_menuResource) && IsSoundBankLoaded(GetSoundSystemState().banks[kSplashSoundGroup]) &&
           AreMenuSoundsLoaded();
}

void SplashScreen::Start() {
    m_actions.resetSave();
    m_focusLost = false;
    m_outroSoundPlayed = false;
    m_newSave = false;
    m_device = -1;
    m_outroSoundDelay = kOutroSoundDelay;
    delete m_menu;
    m_menu = nullptr;
    // If the resource is not ready the screen runs without a menu: the intro then ends at the
    // first update, and the outro waits only for the save work.
    if (IsReady(m_menuResource)) {
        m_menu = new Menu(m_menuResource);
        m_menu->SetListener(this);
        m_menu->Reset();
        if (MenuAnimation* intro = m_menu->FindAnimation("introSplash")) m_menu->PlayAnimationOnce(intro);
        PlayInSubMenus(m_menu, "mgRun");
    }
    m_fade.SetMode(kFadeIn);
    m_splashSoundPlayed = false;
    m_state = kSplashIntro;
    m_actions.startMusic();
    ShowPrompts(IsKeyboardInputActive());
}

void SplashScreen::Stop() {
    m_musicCue.Stop();
    m_outroCue.Stop();
    delete m_menu;
    m_menu = nullptr;
}

void SplashScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
    UnloadSoundGroup(kSplashSoundGroup);
}

bool SplashScreen::IsMenuAnimating(const char* name) const {
    return m_menu != nullptr && m_menu->IsAnimationPlaying(name);
}

void SplashScreen::BackToPressStart() {
    // Only a pad's player is dropped; a keyboard start has device -1 and skips this. It has to
    // come before m_device is reset.
    if (m_device >= 0) DropPlayerForDevice(m_device);
    m_state = kSplashPressStart;
    m_device = -1;
    m_newSave = false;
    m_focusLost = false;
}

void SplashScreen::StorageStep() {
    if (!m_actions.exists()) {
        if (!m_actions.create()) m_actions.showQuestion(kQuestionCreateFailed);
        // Set even when the creation failed. Either way the save-busy state follows, and it holds
        // until the popup has been answered.
        m_newSave = true;
    } else if (!m_actions.startLoad()) {
        m_actions.showQuestion(kQuestionLoadFailed);
    }
    LogMessage("FEM %d", kFemCode);
    m_state = kSplashSaveBusy;
}

// A negative device means the keyboard: slot 0 is signed in without a device, and pad 0 is added
// to it if there is one.
void SplashScreen::PressStart(int device) {
    if (device < 0) {
        SignInSlotWithoutDevice(0);
        if (GetGamepadAccess().GetGamepad(0) != nullptr) SignInSlot(0, 0);
    } else {
        SignInSlot(device, 0);
    }
    m_device = device;
    m_actions.playSound(kPressSound, nullptr);
    if (m_state != kSplashPressStart) return;
    if (!m_actions.hasLocalUser()) {
        m_state = kSplashNoUser;
    } else if (m_actions.isStorageAvailable()) {
        // Storage that is available goes straight to the save. Otherwise the device is checked,
        // but only while saving is on; with saving off the next state leads directly to the outro.
        StorageStep();
    } else if (!m_actions.isSavingDisabled() && !m_actions.checkStorageDevice()) {
        m_state = kSplashAwaitDevice;
    } else {
        m_state = kSplashDeviceChosen;
    }
}

void SplashScreen::BeginOutro() {
    m_actions.prepareOutro();
    if (m_menu != nullptr) {
        // Ends the looped idle animation before the outro starts.
        m_menu->StopAnimations();
        if (MenuAnimation* outro = m_menu->FindAnimation("outroSplash")) m_menu->PlayAnimationOnce(outro);
    }
    m_state = kSplashOutro;
    // The music fades only for a new save or with saving off; with a loaded save it plays on into
    // the next screen.
    if (m_newSave || m_actions.isSavingDisabled()) m_actions.fadeOutMusic();
}

void SplashScreen::Update(float dt) {
    // Played at the first update rather than in Start, and once per visit.
    if (!m_splashSoundPlayed) {
        m_actions.playSound(kSplashSound, nullptr);
        m_splashSoundPlayed = true;
    }
    if (m_menu != nullptr) m_menu->Update(dt);
    m_fade.Update();
    switch (m_state) {
        case kSplashIntro:
            if (m_menu == nullptr || m_menu->AreAnimationsStopped()) {
                if (m_menu != nullptr)
                    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
                m_state = kSplashPressStart;
            }
            break;
        case kSplashNoUser:
            if (m_actions.isSignInInProgress()) m_state = kSplashSigningIn;
            break;
        case kSplashSigningIn:
            if (!m_actions.hasLocalUser()) break;
            // The whole "or" is the condition of the choice. With saving off the device is not
            // checked at all.
            m_state = m_actions.isSavingDisabled() || m_actions.checkStorageDevice() ? kSplashDeviceChosen
                                                                                     : kSplashAwaitDevice;
            break;
        case kSplashAwaitDevice:
            if (m_actions.isSavingDisabled() || m_actions.checkStorageDevice()) m_state = kSplashDeviceChosen;
            break;
        case kSplashDeviceChosen:
            // If storage is selected but not yet available, none of the branches applies and the
            // state waits for the next update.
            if (m_actions.isSavingDisabled())
                BeginOutro();
            else if (m_actions.isStorageAvailable())
                StorageStep();
            else if (!m_actions.isStorageSelected())
                BackToPressStart();
            break;
        case kSplashSaveBusy:
            // Questions from StorageStep are shown during this state, so it must not move on
            // before the popup has gone. Then saving off or storage ready leads to the outro, and
            // anything else back to press start.
            if (m_actions.isLoadPending() || m_actions.isSavePending() || m_actions.isPopupShown()) break;
            if (m_actions.isSavingDisabled() || m_actions.isStorageReady())
                BeginOutro();
            else
                BackToPressStart();
            break;
        case kSplashOutro:
            if (!m_outroSoundPlayed) {
                // Counts down from 0.7 s: with updates of 0.25 s the sound starts at the third
                // one.
                m_outroSoundDelay -= dt;
                if (m_outroSoundDelay <= 0.0f) {
                    m_outroSoundDelay = 0.0f;
                    m_actions.playSound(kOutroSound, &m_outroCue);
                    m_outroSoundPlayed = true;
                }
            }
            // Waits for the animation and for pending save work, but not for the outro sound.
            if (!IsMenuAnimating("outroSplash") && !m_actions.isSavePending() && !m_actions.isLoadPending())
                SwitchToScreen(kMenuAutosaveNotification);
            break;
        default:
            break;
    }
}

void SplashScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    // Drawn after the menu so that the fade covers it; the small view gets the fade alone.
    m_fade.Draw();
    scene.End();
}

// The test needs the question ids from kQuestionNoStorage to kQuestionLoadFailed to be
// consecutive. The state is left alone, since the save-busy state goes on by itself once the popup
// closes.
void SplashScreen::OnQuestionAccepted(int question) {
    // The popup has already switched saving off or re-created the save.
    if (question >= kQuestionNoStorage && question <= kQuestionLoadFailed) m_newSave = true;
}

void SplashScreen::OnQuestionDeclined(int) { BackToPressStart(); }

void SplashScreen::OnFocusLost() {
    if (m_state == kSplashSigningIn) m_focusLost = true;
}

// Focus that was lost and regained while still signing in means that no user came of it. If Update
// has seen a user in the meantime, the state has moved on and this does nothing.
void SplashScreen::OnFocusGained() {
    if (m_state == kSplashSigningIn && m_focusLost) BackToPressStart();
}

bool SplashScreen::OnButtonDown(const InputEvent&) {
    if (m_state != kSplashPressStart) return false;
    PressStart(-1);
    return true;
}

// Only accept and start begin the game from a pad, while OnButtonDown takes any key. The pad's
// index becomes the device that BackToPressStart may drop again.
bool SplashScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kSplashPressStart) return false;
    if (IsPadMenuAccept(event) || IsPadMenuStart(event)) {
        PressStart(event.gamepad);
        return true;
    }
    return m_menu != nullptr && m_menu->OnPadButtonDown(event);
}

void SplashScreen::OnInputModeChanged(bool keyboard) { ShowPrompts(keyboard); }

void SplashScreen::ShowPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
