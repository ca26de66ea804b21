#include "game/ui/LevelMapScreen.h"
#include "game/levels/CurrentWorld.h"

namespace {

struct LevelMapState {
    LevelMapScreen::Note perfect = {-1, -1, -1};
    LevelMapScreen::Note perfectPlus = {-1, -1, -1};
    bool retroBeaten = false;
    bool keyUnlocked = false;
    bool selectionReset = true;
};
LevelMapState g_levelMap;

}  // namespace

namespace LevelMapScreen {

void NotePerfect(int world, int level, int difficulty) {
    if (level != kBossLevelIndex) g_levelMap.perfect = {world, level, difficulty};
}

void NotePerfectPlus(int world, int level, int difficulty) {
    if (level != kBossLevelIndex) g_levelMap.perfectPlus = {world, level, difficulty};
}

void NoteRetroBeaten() { g_levelMap.retroBeaten = true; }
void NoteKeyUnlocked() { g_levelMap.keyUnlocked = true; }
void ResetSelection() { g_levelMap = LevelMapState(); }
Note GetPerfectNote() { return g_levelMap.perfect; }
Note GetPerfectPlusNote() { return g_levelMap.perfectPlus; }
bool IsRetroBeatenNoted() { return g_levelMap.retroBeaten; }
bool IsKeyUnlockNoted() { return g_levelMap.keyUnlocked; }
bool IsSelectionReset() { return g_levelMap.selectionReset; }

}  // namespace LevelMapScreen
