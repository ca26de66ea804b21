#pragma once
// The in-game screen (id 7), on which a level is played. Until levels run
// here it only keeps whether its pause overlay is open.

#include "game/ui/MenuScreen.h"

class GameScreen : public MenuScreen {
public:
    GameScreen() : MenuScreen(kMenuGame) {}

    // Reads "Gameplay/tune.data" into the tuned variables, once, before any
    // level; a missing or damaged file is fatal.
    void Init() override;
    void Shutdown() override {}
    void Load() override {}
    // A level begins with the pause overlay closed and no notices.
    void Start() override;
    void Stop() override {}
    void Unload() override {}
    void Update(float) override {}
    void PostUpdate(float) override {}
    void RenderOverlay(bool) override {}
    // The game runs while the pause overlay is closed.
    bool IsGameRunning() override { return !m_pauseOpen; }

    // The window lost the focus for the first time: opens the pause overlay.
    void PauseOnFocusLost();
    // The application goes to sleep: opens the pause overlay at once.
    void PauseOnSleep();
    // The level completion's notices for what follows the level: the world's
    // special level completed for the first time, a character unlocked.
    void SetKeyPalacePending() { m_keyPalacePending = true; }
    void SetCharacterUnlockPending() { m_characterUnlockPending = true; }
    bool IsKeyPalacePending() const { return m_keyPalacePending; }
    bool IsCharacterUnlockPending() const { return m_characterUnlockPending; }
    // Leaves the level for level 0..19 of retro world 5 or 6; anything else
    // is ignored. Until the switch exists it keeps the level asked for.
    void StartRetroTransition(int world, int level);
    // The last retro level asked for since Start; false before any.
    bool GetRetroTransition(int* world, int* level) const;

private:
    bool m_pauseOpen = false;
    bool m_keyPalacePending = false;
    bool m_characterUnlockPending = false;
    int m_retroWorld = -1;
    int m_retroLevel = -1;
};
