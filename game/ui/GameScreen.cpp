#include "game/ui/GameScreen.h"

#include "game/tuning/TuningLoader.h"

void GameScreen::Init() {
    if (TuningLoader* loader = GetTuningLoader()) loader->Load();
}

void GameScreen::Start() {
    m_pauseOpen = false;
    m_keyPalacePending = false;
    m_characterUnlockPending = false;
    m_retroWorld = -1;
    m_retroLevel = -1;
}

void GameScreen::PauseOnFocusLost() { m_pauseOpen = true; }

void GameScreen::PauseOnSleep() { m_pauseOpen = true; }

void GameScreen::StartRetroTransition(int world, int level) {
    if ((world != 5 && world != 6) || level < 0 || level > 19) return;
    m_retroWorld = world;
    m_retroLevel = level;
}

bool GameScreen::GetRetroTransition(int* world, int* level) const {
    if (m_retroWorld < 0) return false;
    *world = m_retroWorld;
    *level = m_retroLevel;
    return true;
}
