#pragma once
// The seven worlds by index, made at game start-up and deleted at shutdown.
// Which world and level are current is the world registry's
// (game/levels/CurrentWorld.h). Main thread only.

#include "game/levels/CurrentWorld.h"

class World;

// The seven worlds in index order, the registry opened (no current world,
// every level index 0), and the current world's level installed as the
// runners' and beats' level flow and the bosses' current boss. Called again,
// it makes them afresh.
void CreateWorlds();
// Deletes them and closes the registry; their challenges must have been ended.
void DestroyWorlds();

// The world of index 0..6, null outside that range or outside CreateWorlds ... DestroyWorlds.
World* GetWorld(int index);
// The world of the current world index, or null when there is none.
World* GetCurrentWorld();
