#include "game/zavuzi/PlayersManager.h"

void InitPlayers() {}

void ShutdownPlayers() {}

void ApplyQueuedPlayerChanges() {}

void LayoutPlayerViewports() {}
