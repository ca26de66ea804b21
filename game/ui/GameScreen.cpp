#include "game/ui/GameScreen.h"

void GameScreen::PauseOnFocusLost() { m_pauseOpen = true; }

void GameScreen::PauseOnSleep() { m_pauseOpen = true; }
