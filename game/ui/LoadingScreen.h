#pragma once
// The overlay shown while the screen stack changes screens: a menu that
// plays in, idles while the new screen loads and plays out once that screen
// is ready; while a level loads it also cycles gameplay tips, never the same
// one twice in a row. It paces the frames drawn meanwhile, keeping the
// players' input update going at 1/60 s per frame. A missing animation, or a
// missing menu, counts as finished at once. Main thread only.

#include <cstdint>

class Menu;

enum LoadingState {
    kLoadingHidden = 0,
    kLoadingIntro = 1,
    kLoadingIdle = 2,
    kLoadingOutro = 3,
    kLoadingFinished = 4,
};

enum TipState {
    kTipOff = 0,
    kTipEnabled = 1,
    kTipIntro = 2,
    kTipIdle = 3,
    kTipOutro = 4,
};

// The overlay's menu file.
constexpr const char* kLoadingMenuPath = "Menus/Loading.qzmenu";

class LoadingScreen {
public:
    // vsync: the "VSync" option, which decides how frames are paced. Builds
    // the menu of menuPath (null: none) and waits until no load is pending,
    // so that everything it draws is in.
    LoadingScreen(bool vsync, const char* menuPath);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // Tips are shown while the screen being loaded is the in-game screen;
    // switching them off hides a tip left on screen at once.
    void EnableTips(bool enable);
    // Plays the intro; the times start now.
    void Show();
    // Stops everything and plays the outro; nothing while hidden.
    void Hide();
    // Hidden again, tips enabled for the next time.
    void Clear();
    // Advances the overlay; returns the real seconds since the last update.
    float Update();
    // Draws the menu in the 1280 x 720 screen and clears the frame-due flag.
    void Draw();

    LoadingState GetState() const { return m_state; }
    TipState GetTipState() const { return m_tipState; }
    // A frame should be drawn: set by Update, cleared by Draw.
    bool IsFrameDue() const { return m_frameDue; }
    // Microseconds from now until an update can find a frame due; 0 when one
    // is due already.
    int64_t MicrosecondsUntilFrameDue() const;
    // The index of the tip shown last, -1 before the first.
    int GetLastTip() const { return m_lastTip; }
    Menu* GetMenu() const { return m_menu; }

private:
    void SetTipState(TipState state);
    void UpdateTips();
    void Play(const char* animation);
    bool IsFinished(const char* animation);

    Menu* m_menu = nullptr;
    uint64_t m_lastDrawTime = 0;    // microseconds
    uint64_t m_lastUpdateTime = 0;  // microseconds
    bool m_frameDue = false;
    LoadingState m_state = kLoadingHidden;
    TipState m_tipState = kTipOff;
    int m_lastTip = -1;
    bool m_vsync;
};
