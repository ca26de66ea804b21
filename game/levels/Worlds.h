#pragma once
// The world registry: the seven worlds by index (0 to 4 the main worlds, 5
// and 6 the retro worlds), made at game start-up and deleted at shutdown;
// which world is current; whether the level was left through its alternate
// exit; and each world's level folder and background scene. Main thread only.

class World;

// The seven worlds in index order, the current world index -1. Called again,
// it makes them afresh.
void CreateWorlds();
// Deletes them; their challenges must have been ended.
void DestroyWorlds();

// The world of index 0..6, null outside that range or outside CreateWorlds ... DestroyWorlds.
World* GetWorld(int index);
// The world of the current world index, or null when there is none.
World* GetCurrentWorld();
// -1 for none, else 0 to 6.
int GetCurrentWorldIndex();
void SetCurrentWorldIndex(int index);
// The current world's level index; -1 without a current world, and setting
// it then does nothing.
int GetCurrentLevelIndex();
void SetCurrentLevelIndex(int level);
// Set by the end of the level; read by the results and the level's saved result.
bool IsAlternateExitTaken();
void SetAlternateExitTaken(bool taken);

// The %d of the world's level and scene folders ("Gameplay/Level%d/..."):
// 1, 2, 3, 5, 4, 6, 7 by world index; 0 outside 0..6.
int GetWorldLevelFolder(int index);
// The world's background scene name, or null (also outside 0..6).
const char* GetWorldBackgroundScene(int index);
