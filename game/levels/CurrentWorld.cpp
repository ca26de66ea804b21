#include "game/levels/CurrentWorld.h"

namespace {
int g_currentWorld = -1;
}

int GetCurrentWorldIndex() { return g_currentWorld; }
void SetCurrentWorldIndex(int index) { g_currentWorld = index; }
