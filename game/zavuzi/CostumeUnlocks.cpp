/*
 * Finds the character and costume behind an unlock id by scanning a constant table from the top.
 * Rows are ordered by character, not by id, so an id cannot serve as an index: id 5 sits in the
 * second row, character 0 with costume 2.
 */
#include "game/zavuzi/CostumeUnlocks.h"

namespace {

struct CostumeUnlock {
    int character;
    int costume;
    int unlockId;
};

// By character, costume 1 first.
constexpr CostumeUnlock kCostumeUnlocks[] = {
    {0, 1, 0},  {0, 2, 5},  {0, 3, 13}, {0, 4, 10}, {0, 5, 18}, {0, 6, 21}, {0, 7, 27}, {0, 8, 39},
    {1, 1, 4},  {1, 2, 1},  {1, 3, 14}, {1, 4, 11}, {1, 5, 19}, {1, 6, 25}, {1, 7, 33}, {2, 1, 3},
    {2, 2, 6},  {2, 3, 12}, {2, 4, 26}, {2, 5, 37}, {3, 1, 2},  {3, 2, 9},  {3, 3, 17}, {3, 4, 24},
    {3, 5, 38}, {4, 1, 7},  {4, 2, 23}, {4, 3, 15}, {4, 4, 30}, {4, 5, 34}, {6, 1, 8},  {6, 2, 20},
    {6, 3, 16}, {6, 4, 28}, {6, 5, 32}, {7, 1, 22}, {7, 2, 31}, {7, 3, 29}, {7, 4, 35}, {7, 5, 36},
};
// Catches a dropped or extra row when compiling, but not a repeated id, for which the search would
// return the earlier row.
static_assert(sizeof(kCostumeUnlocks) / sizeof(kCostumeUnlocks[0]) == 40, "forty costume unlocks");

}  // namespace

bool GetCostumeForUnlock(int unlockId, int* character, int* costume) {
    for (const CostumeUnlock& entry : kCostumeUnlocks) {
        if (entry.unlockId != unlockId) continue;
        *character = entry.character;
        *costume = entry.costume;
        return true;
    }
    return false;
}
