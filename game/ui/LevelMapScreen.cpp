#include "game/ui/LevelMapScreen.h"

namespace {

struct LevelMapState {
    bool selectionReset = true;
};
LevelMapState g_levelMap;

}  // namespace

namespace LevelMapScreen {

void ResetSelection() { g_levelMap = LevelMapState(); }
bool IsSelectionReset() { return g_levelMap.selectionReset; }

}  // namespace LevelMapScreen
