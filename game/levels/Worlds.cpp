#include "game/levels/Worlds.h"

void CreateWorlds() {}

void DestroyWorlds() {}
