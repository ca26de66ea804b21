#pragma once
// The static rows of the levels of the main worlds 0 to 4.

#include <cstdint>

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

// The first row of that world with kLevelFlagSpecial; null for a world
// outside 0 to 4 or when there is none.
const LevelInfo* FindWorldSpecialLevel(int world);
