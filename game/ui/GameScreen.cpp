#include "game/ui/GameScreen.h"

void GameScreen::Start() {
    m_pauseOpen = false;
    m_keyPalacePending = false;
    m_characterUnlockPending = false;
}

void GameScreen::PauseOnFocusLost() { m_pauseOpen = true; }

void GameScreen::PauseOnSleep() { m_pauseOpen = true; }
