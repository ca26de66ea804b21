#pragma once
// The title splash (screen id 2): waits for a key or a gamepad's start or
// accept button, binds that device to player 0, makes the save game ready
// (loads it or creates it, answering the error popup's save questions),
// then plays its outro and switches to the autosave notification. Every
// visit starts from the default save data. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenFade.h"

class Menu;
class MenuResource;

enum SplashState : int32_t {
    kSplashIntro = 0,
    kSplashPressStart = 1,
    kSplashSaveBusy = 2,  // the save game is being loaded or created
    kSplashOutro = 3,
    kSplashNoUser = 4,
    kSplashSigningIn = 5,
    kSplashAwaitDevice = 6,
    kSplashDeviceChosen = 7,
};

// What the splash asks of the world around it: the save game, the error
// popup, the platform, the sounds and the menu music. The defaults are the
// real ones; tests record through their own.
struct SplashActions {
    bool (*hasLocalUser)();
    bool (*isSignInInProgress)();
    bool (*isStorageAvailable)();
    bool (*checkStorageDevice)();
    bool (*isStorageSelected)();
    bool (*isStorageReady)();
    bool (*isSavingDisabled)();
    void (*resetSave)();  // the default save data, saving enabled
    bool (*exists)();
    bool (*create)();
    bool (*startLoad)();
    bool (*isLoadPending)();
    bool (*isSavePending)();
    void (*showQuestion)(int question);
    bool (*isPopupShown)();
    // cue null: at once through the sound manager.
    void (*playSound)(SoundId sound, SoundCue* cue);
    // The front-end music from the splash intro (started unless active).
    void (*startMusic)();
    // Over two beats of the front-end beat clock.
    void (*fadeOutMusic)();
    // The players' viewports and world 0, as the menus expect them.
    void (*prepareOutro)();
};
const SplashActions& GetDefaultSplashActions();
// The default outro first re-reads the signed-in user's handle, which the
// game keeps above this layer; it installs its own, none by default.
void SetUserHandleRefresher(void (*refresh)());

class SplashScreen : public MenuScreen, public MenuListener {
public:
    SplashScreen();
    ~SplashScreen() override;

    void Init() override {}
    void Shutdown() override {}
    void Load() override;
    bool IsLoaded() override;
    void Start() override;
    void Stop() override;
    void Unload() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void RenderOverlay(bool smallView) override;
    void OnQuestionAccepted(int question) override;
    void OnQuestionDeclined(int question) override;
    bool OnButtonDown(const InputEvent& event) override;
    bool OnPadButtonDown(const InputEvent& event) override;
    void OnInputModeChanged(bool keyboard) override;
    void OnFocusLost() override;
    void OnFocusGained() override;

    // device: a gamepad index, or -1 for the keyboard.
    void PressStart(int device);

    void SetActions(const SplashActions& actions) { m_actions = actions; }
    SplashState GetState() const { return static_cast<SplashState>(m_state); }
    int GetDevice() const { return m_device; }
    bool IsNewSave() const { return m_newSave; }
    bool IsOutroSoundPlayed() const { return m_outroSoundPlayed; }
    Menu* GetMenu() const { return m_menu; }
    const ScreenFade& GetFade() const { return m_fade; }

private:
    void BackToPressStart();
    void StorageStep();
    void BeginOutro();
    void ShowPrompts(bool keyboard);
    bool IsMenuAnimating(const char* name) const;

    MenuResource* m_menuResource = nullptr;
    Menu* m_menu = nullptr;
    int32_t m_state = kSplashIntro;
    ScreenFade m_fade;
    int32_t m_device = -1;
    bool m_outroSoundPlayed = false;
    bool m_splashSoundPlayed = false;
    bool m_newSave = false;
    float m_outroSoundDelay = 0.0f;
    SoundCue m_musicCue;
    SoundCue m_outroCue;
    bool m_focusLost = false;
    SplashActions m_actions;
};
