#pragma once
// The static rows of the main worlds 0 to 4: one WorldInfo per world and one
// LevelInfo per level (row = world x 20 + level), read-only. Main thread only.

#include "game/levels/CurrentWorld.h"
#include <cstdint>

constexpr int kLevelTableLevels = 20;

// Flag bits of a level row.
constexpr uint32_t kLevelFlagCoinIcon = 1u << 0;
constexpr uint32_t kLevelFlagUnlocksCharacter = 1u << 1;
constexpr uint32_t kLevelFlagSpecial = 1u << 2;  // the world's special level, one per world
constexpr uint32_t kLevelFlagKeyIcon = 1u << 3;

struct LevelInfo {
    int32_t world;
    int32_t level;
    int32_t gold;          // gold bars in the level
    int32_t goldRequired;  // the world's best-gold total that opens the level, 0 for none
    int32_t retroWorld;    // retro level this level leads to, -1 none
    int32_t retroLevel;
    uint32_t flags;
    const char* name;
    float mapX;  // position on the level map
    float mapY;
    int32_t up;  // level reached by moving this way on the level map, -1 none
    int32_t down;
    int32_t left;
    int32_t right;
};

struct WorldInfo {
    int32_t index;
    const char* fullName;          // display name, the title of the world's leaderboard
    int32_t character;             // the character the world's character level unlocks
    const char* characterElement;  // world-map element shown once that character is unlocked
};

// world 0..4, level 0..19: the caller guarantees both; neither is checked.
const LevelInfo& GetLevelInfo(int world, int level);
// world 0..4, not checked.
const WorldInfo& GetWorldInfo(int world);
// The first row of that world with kLevelFlagSpecial; null for a world
// outside 0 to 4 or when there is none.
const LevelInfo* FindWorldSpecialLevel(int world);
// World 5 or 6 and level 0..19.
bool IsRetroLevel(int world, int level);
// The row's key-icon flag; false outside worlds 0..4 and levels 0..19.
bool LevelHasKeyIcon(int world, int level);
// Completing that level unlocks a character (the character table's levels).
bool LevelUnlocksCharacter(int world, int level);
