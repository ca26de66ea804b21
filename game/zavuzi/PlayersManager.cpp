#include "game/zavuzi/PlayersManager.h"

void ApplyQueuedPlayerChanges() {}
