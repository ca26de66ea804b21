/*
 * Answers what a finished level or a reward unlocks by searching two constant tables from the
 * front. The two costume lookups read the same table in opposite directions, so they undo each
 * other for every row, and nothing here keeps state.
 */
#include "game/levels/CharacterUnlocks.h"

namespace {

struct LevelCharacter {
    int world;
    int level;
    int character;
};
// Completing level 5 of world 1, for example, unlocks character 3. Characters 0, 1 and 5 have no
// row.
constexpr LevelCharacter kLevelCharacters[] = {{0, 15, 2}, {1, 5, 3}, {2, 14, 4}, {3, 6, 6}, {4, 9, 7}};

struct CostumeUnlock {
    int character;
    int costume;
    int unlockId;
};
// By character, then costume; every id 0 to 39 once.
constexpr CostumeUnlock kCostumeUnlocks[] = {
    {0, 1, 0},  {0, 2, 5},  {0, 3, 13}, {0, 4, 10}, {0, 5, 18}, {0, 6, 21}, {0, 7, 27}, {0, 8, 39},
    {1, 1, 4},  {1, 2, 1},  {1, 3, 14}, {1, 4, 11}, {1, 5, 19}, {1, 6, 25}, {1, 7, 33}, {2, 1, 3},
    {2, 2, 6},  {2, 3, 12}, {2, 4, 26}, {2, 5, 37}, {3, 1, 2},  {3, 2, 9},  {3, 3, 17}, {3, 4, 24},
    {3, 5, 38}, {4, 1, 7},  {4, 2, 23}, {4, 3, 15}, {4, 4, 30}, {4, 5, 34}, {6, 1, 8},  {6, 2, 20},
    {6, 3, 16}, {6, 4, 28}, {6, 5, 32}, {7, 1, 22}, {7, 2, 31}, {7, 3, 29}, {7, 4, 35}, {7, 5, 36},
};
// This checks the number of rows only. Keep the ids distinct when editing: a search by id stops at
// the first match, so a second row with the same id would not be found.
static_assert(sizeof(kCostumeUnlocks) / sizeof(kCostumeUnlocks[0]) == 40, "one entry per unlock id");

}  // namespace

bool GetCharacterUnlockedByLevel(int world, int level, int* character) {
    for (const LevelCharacter& row : kLevelCharacters) {
        if (row.world == world && row.level == level) {
            *character = row.character;
            return true;
        }
    }
    return false;
}

bool GetCostumeForUnlock(int unlockId, int* character, int* costume) {
    // Every entry, the first too: id 0 is character 0's first extra costume.
    for (const CostumeUnlock& row : kCostumeUnlocks) {
        if (row.unlockId == unlockId) {
            *character = row.character;
            *costume = row.costume;
            return true;
        }
    }
    return false;
}

// Costume 3 of character 2, for example, gives id 12, and GetCostumeForUnlock(12) gives 2 and 3
// back.
int GetUnlockForCostume(int character, int costume) {
    for (const CostumeUnlock& row : kCostumeUnlocks)
        if (row.character == character && row.costume == costume) return row.unlockId;
    return -1;
}
