#pragma once
// The in-game screen's pause overlay. It opens on a player's pause press,
// when the window loses the focus or the system sleeps, when a pad is pulled
// and when the error popup takes the input; while it is open the level, its
// sounds and its players stand still. In worlds 0 to 4 it is a menu of its
// own ("Menus/PauseMenu.qzmenu": the level's name and progress, resume,
// restart, options, leaderboards, quit); in the retro worlds a resume/quit
// choice inside the retro HUD. Main thread only.

#include <cstdint>

#include "engine/menu/MenuListener.h"
#include "game/ui/PauseMenuServices.h"

class GameScreen;
class Menu;
class MenuResource;
class ScreenFade;
class SoundCue;
class Widget;
struct InputEvent;

constexpr const char* kPauseMenuFile = "Menus/PauseMenu.qzmenu";

enum PauseState : int32_t {
    kPauseClosed = 0,
    kPauseIntro = 1,         // the intro plays
    kPauseOpen = 2,          // idle, input accepted
    kPauseOutro = 3,         // the outro plays; the game still waits
    kPauseClosing = 4,       // closed this step
    kPauseRestartFade = 5,   // the screen fades to black, then the level restarts
    kPauseTransition = 6,    // "transition" plays before a button's action
    kPauseOptions = 7,       // the options screen is pushed over the game
    kPauseLeaderboards = 8,  // the leaderboards screen is pushed over the game
};

// The button event codes of the menu file.
constexpr int32_t kPauseEventResume = 7;
constexpr int32_t kPauseEventRestart = 8;
constexpr int32_t kPauseEventQuit = 9;
constexpr int32_t kPauseEventOptions = 22;
constexpr int32_t kPauseEventLeaderboards = 24;

// The retro choice.
constexpr int32_t kPauseSelectResume = 1;
constexpr int32_t kPauseSelectQuit = 2;

// Sound ids.
constexpr int kPauseSound = 12;
constexpr int kPauseSoundRetro = 59;
constexpr int kResumeSound = 25;
constexpr int kResumeSoundRetro = 60;
constexpr int kPauseDeniedSound = 8;
constexpr int kPauseMoveSound = 206;
constexpr int kPauseQuitSound = 205;

class PauseMenu : public MenuListener {
public:
    // The in-game screen's fade (used by the restart) and the screen itself
    // (its retro transition, its restart).
    PauseMenu(ScreenFade* fade, GameScreen* screen);
    ~PauseMenu() override;
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Null for the program's own.
    void SetServices(PauseMenuServices* services);

    void Init() { m_quickIntro = false; }
    void Reset() { m_state = kPauseClosed; }
    // Outside the retro worlds: the menu file.
    void Load();
    void Unload();
    // Deletes an owned menu, hides the retro items; no menu afterwards.
    void ReleaseMenu();

    bool IsOpen() const { return m_state != kPauseClosed; }
    bool IsClosing() const { return m_state == kPauseOutro || m_state == kPauseClosing; }
    // The fade is steady, the boss (if any) done and no retro transition busy.
    bool CanOpen();
    // Opens with the intro and the pause sound.
    void Open();
    // Opens at once, the intro at its end, without a sound.
    void OpenQuick();
    // After a screen pushed over the game was popped: built again, quick intro.
    void Reopen();
    // immediate: the game runs again at once; else after the outro.
    void Close(bool immediate);

    // Every step of the in-game screen, paused or not.
    void Update(float dt);
    // While open, in the in-game screen's 2D overlay of 1280 x 720.
    void Draw();
    // Only while open; true when handled.
    bool OnKeyDown(const InputEvent& event);
    bool OnPadButtonDown(const InputEvent& event);
    bool OnPadButtonUp(const InputEvent& event);
    // A pad of an active player was pulled: opens as a pause press would,
    // unless the keyboard is in use.
    void OnPadRemoved();

    void OnEvent(int32_t code, Widget* widget) override;
    void OnFocusMoved(Widget* from, Widget* to) override;

    int32_t GetState() const { return m_state; }
    int32_t GetSelection() const { return m_selection; }
    int32_t GetPendingEvent() const { return m_pendingEvent; }
    Menu* GetMenu() const { return m_menu; }

private:
    PauseMenuServices& Services();
    bool IsRetro();
    void BuildMenu();
    void FillMenu();
    void Freeze();
    void Poll();
    void Select(int32_t selection);
    // Plays the sound unless the cue of its last play still sounds.
    void PlayOnce(SoundCue** cue, int soundId);
    void ForgetFinished(SoundCue** cue);

    PauseMenuServices* m_services = nullptr;
    GameScreen* m_screen;
    MenuResource* m_resource = nullptr;
    Menu* m_menu = nullptr;
    bool m_ownsMenu = false;
    Widget* m_plus[4] = {};
    ScreenFade* m_fade;
    int32_t m_state = kPauseClosed;
    int32_t m_selection = kPauseSelectResume;
    int32_t m_pendingEvent = -1;
    SoundCue* m_pauseCue = nullptr;
    SoundCue* m_resumeCue = nullptr;
    SoundCue* m_deniedCue = nullptr;
    bool m_quickIntro = false;
    // The outro that Close started, which the game waits for.
    const char* m_outroName = nullptr;
};
