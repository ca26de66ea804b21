#pragma once
// The overlay shown while the screen stack changes screens: it plays in,
// idles while the new screen loads, plays out once that screen is ready,
// and paces the frames drawn meanwhile, keeping the players' input update
// going at 1/60 s per frame. Until its menu exists its animations count as
// finished at once. Main thread only.

#include <cstdint>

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

class LoadingScreen {
public:
    // vsync: the "VSync" option, which decides how frames are paced.
    explicit LoadingScreen(bool vsync) : m_vsync(vsync) {}

    // Tips are shown while the screen being loaded is the in-game screen.
    void EnableTips(bool enable);
    // Plays the intro; the times start now.
    void Show();
    // Plays the outro; nothing while hidden.
    void Hide();
    // Hidden again, tips enabled for the next time.
    void Clear();
    // Advances the overlay; returns the real seconds since the last update.
    float Update();
    // Draws the overlay and clears the frame-due flag.
    void Draw();

    LoadingState GetState() const { return m_state; }
    TipState GetTipState() const { return m_tipState; }
    // A frame should be drawn: set by Update, cleared by Draw.
    bool IsFrameDue() const { return m_frameDue; }

private:
    uint64_t m_lastDrawTime = 0;    // microseconds
    uint64_t m_lastUpdateTime = 0;  // microseconds
    bool m_frameDue = false;
    LoadingState m_state = kLoadingHidden;
    TipState m_tipState = kTipOff;
    bool m_vsync;
};
