#include "game/levels/CurrentWorld.h"

namespace {
struct WorldRegistry {
    int world = -1;
    int level = -1;
    bool alternateExit = false;
};
WorldRegistry g_registry;
}  // namespace

int GetCurrentWorldIndex() { return g_registry.world; }
void SetCurrentWorldIndex(int index) { g_registry.world = index; }
int GetCurrentLevelIndex() { return g_registry.level; }
void SetCurrentLevelIndex(int level) { g_registry.level = level; }
bool IsAlternateExitTaken() { return g_registry.alternateExit; }
void SetAlternateExitTaken(bool taken) { g_registry.alternateExit = taken; }
