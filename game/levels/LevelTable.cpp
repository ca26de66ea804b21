#include "game/levels/LevelTable.h"

namespace {

// Until the whole level table is here: the rows of the worlds' special levels.
const LevelInfo kLevelRows[] = {
    {0, 10, 48, 0, -1, -1, kLevelFlagSpecial, "The Gusty Bellows", 1055, 672, -1, 13, -1, -1},
    {1, 14, 49, 0, -1, -1, kLevelFlagSpecial, "Wet Deepness", 359, 559, -1, 13, -1, -1},
    {2, 17, 53, 0, -1, -1, kLevelFlagSpecial, "Barking Mad", 196, 1153, -1, -1, -1, 11},
    {3, 15, 47, 0, -1, -1, kLevelFlagSpecial, "The Bonklands", 199, 994, -1, -1, -1, 14},
    {4, 15, 43, 0, -1, -1, kLevelFlagSpecial, "Startled Future", 214, 832, -1, -1, -1, 14},
};

}  // namespace

const LevelInfo* FindWorldSpecialLevel(int world) {
    if (world < 0 || world > 4) return nullptr;
    for (const LevelInfo& row : kLevelRows)
        if (row.world == world && (row.flags & kLevelFlagSpecial) != 0) return &row;
    return nullptr;
}
