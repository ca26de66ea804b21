/*
 * Looks a level up in a small fixed table by linear search; world and level must both match, so
 * level 15 gives a character only in world 0.
 */
#include "game/zavuzi/CharacterUnlocks.h"

namespace {

struct LevelCharacter {
    int world;
    int level;
    int character;
};
constexpr LevelCharacter kLevelCharacters[] = {{0, 15, 2}, {1, 5, 3}, {2, 14, 4}, {3, 6, 6}, {4, 9, 7}};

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
