#pragma once
// Which world and level are current, and the facts about world and level
// indexes that every layer asks: seven worlds (0 to 4 the main worlds, 5 and
// 6 the retro worlds), 20 levels in a main world, level 19 the boss level of
// a main world. The worlds themselves (game/levels/play/Worlds.h) open the
// registry when they are made and close it when they are deleted. Main
// thread only.

constexpr int kWorldCount = 7;
constexpr int kMainWorldCount = 5;
constexpr int kFirstRetroWorld = 5;
constexpr int kLastRetroWorld = 6;
constexpr int kBossLevelIndex = 19;

// True for world 5 and 6.
inline bool IsRetroWorld(int world) { return world >= kFirstRetroWorld && world <= kLastRetroWorld; }
// True for level 19 of a main world.
inline bool IsBossLevel(int world, int level) {
    return world >= 0 && world < kMainWorldCount && level == kBossLevelIndex;
}

// Every world's level index 0, no current world; the worlds exist from now on.
void OpenWorldRegistry();
// The worlds are gone: no world is open, whatever the current index says.
void CloseWorldRegistry();
// True for 0..6 while the registry is open.
bool IsWorldOpen(int world);

// -1 for none, else 0 to 6.
int GetCurrentWorldIndex();
void SetCurrentWorldIndex(int index);
// True while the current world is open.
bool HasCurrentWorld();
// The level being played or chosen in that world, 0 to 19; 0 once opened.
int GetWorldLevelIndex(int world);
void SetWorldLevelIndex(int world, int level);
// The current world's level index; -1 without a current world, and setting
// it then does nothing.
int GetCurrentLevelIndex();
void SetCurrentLevelIndex(int level);
// A current world that is one of the retro worlds.
bool IsCurrentWorldRetro();
// A current world whose current level is its boss level.
bool IsCurrentLevelBossLevel();
// The exit override, shared by all worlds: set from the end-of-level beat's
// params, -1 for none; a level's start, restart and finish clear both.
void SetExitLevel(int level);
int GetExitLevel();
void SetExitWorld(int world);
int GetExitWorld();
void ClearExitOverride();
// Set by the end of the level; read by the results and the level's saved result.
bool IsAlternateExitTaken();
void SetAlternateExitTaken(bool taken);

// The %d of the world's level and scene folders ("Gameplay/Level%d/..."):
// 1, 2, 3, 5, 4, 6, 7 by world index; 0 outside 0..6.
int GetWorldLevelFolder(int index);
// The world's background scene name, or null (also outside 0..6).
const char* GetWorldBackgroundScene(int index);
