/*
 * Holds the fixed rows of the main worlds and their levels and answers questions about them. A row
 * is found by its position alone: level rows stand world by world, twenty to a world, and the
 * world and level numbers written in them play no part in the lookup, so rows must not be moved,
 * left out or inserted. GetLevelInfo and GetWorldInfo index without a check, while
 * FindWorldSpecialLevel and LevelHasKeyIcon test the range before they touch a row. Retro levels
 * and character unlocks are decided without these rows.
 */
#include "game/levels/LevelTable.h"

#include "game/levels/CharacterUnlocks.h"

namespace {

// Entry n must describe world n, since GetWorldInfo does not compare the index field. The array
// size comes from kMainWorldCount, not from the list: with a row too few the code would still
// compile and the last row would be zeroed, with null strings. The same goes for the level rows
// below. Their four direction columns hold level numbers of the same world: in world 0, level 3
// goes down to 4 and level 4 goes up to 3.
const WorldInfo kWorldRows[kMainWorldCount] = {
    {0, "The Welkin Wonderland", 2, "hiddenSorrel"},
    {1, "The Emerald Brine", 3, "TODO"},
    {2, "The Supernature", 4, "TODO"},
    {3, "The Mounting Sadds", 6, "TODO"},
    {4, "The ORB.TIDE", 7, "TODO"},
};

// world, level, gold, gold required, retro world, retro level, flags, name,
// map x, map y, up, down, left, right.
const LevelInfo kLevelRows[kMainWorldCount * kLevelTableLevels] = {
    {0, 0, 32, 0, -1, -1, 0, "Stratostar", 218.0f, 237.0f, -1, -1, -1, 1},
    {0, 1, 40, 0, -1, -1, 0, "Plane Weather", 502.0f, 237.0f, -1, -1, 0, 2},
    {0, 2, 39, 0, -1, -1, 0, "The Whifferdill", 779.0f, 237.0f, -1, -1, 1, 3},
    {0, 3, 43, 0, 5, 0, 0, "A Windy Interlude", 1055.0f, 237.0f, -1, 4, 2, -1},
    {0, 4, 34, 0, -1, -1, 1, "Cloud Surfer", 1055.0f, 388.0f, 3, 8, 5, -1},
    {0, 5, 36, 0, -1, -1, 9, "Dangerous Altitude", 779.0f, 388.0f, -1, -1, 6, 4},
    {0, 6, 38, 0, -1, -1, 0, "Cirrus Circus", 548.0f, 388.0f, -1, 9, -1, 5},
    {0, 7, 37, 375, 5, 2, 1, "Cloud 8 1/2", 779.0f, 535.0f, -1, -1, 9, -1},
    {0, 8, 36, 225, 5, 1, 1, "Cloud Nein", 1055.0f, 528.0f, 4, -1, -1, -1},
    {0, 9, 42, 0, -1, -1, 0, "Triposphere Cumuliform", 548.0f, 535.0f, 6, 11, -1, 7},
    {0, 10, 48, 0, -1, -1, 4, "The Gusty Bellows", 1055.0f, 672.0f, -1, 13, -1, -1},
    {0, 11, 50, 0, -1, -1, 1, "Blue Blunder", 548.0f, 814.0f, 9, -1, -1, 12},
    {0, 12, 61, 0, -1, -1, 9, "Into Thin Air", 779.0f, 814.0f, -1, -1, 11, 13},
    {0, 13, 57, 0, 5, 3, 0, "Arid Airride", 1055.0f, 814.0f, 10, 14, 12, -1},
    {0, 14, 43, 0, -1, -1, 9, "Cloud Canter", 1055.0f, 1053.0f, 13, -1, 16, -1},
    {0, 15, 35, 0, -1, -1, 2, "Every Cloud", 497.0f, 913.0f, -1, 16, -1, -1},
    {0, 16, 46, 0, -1, -1, 0, "Winding Wild Windworks", 497.0f, 1053.0f, 15, 18, -1, 14},
    {0, 17, 39, 615, -1, -1, 9, "Cumulonimbus Conundrum", 726.0f, 1201.0f, -1, -1, 18, -1},
    {0, 18, 44, 0, 5, 4, 0, "The Celestial Ceiling", 497.0f, 1201.0f, 16, -1, 19, 17},
    {0, 19, 0, 0, -1, -1, 0, "Stratosfear", 220.0f, 1203.0f, -1, -1, -1, 18},
    {1, 0, 42, 0, -1, -1, 9, "Brine Time", 806.0f, 165.0f, -1, 1, -1, -1},
    {1, 1, 43, 0, 5, 5, 0, "Two if By...", 806.0f, 304.0f, 0, -1, 3, -1},
    {1, 2, 43, 225, -1, -1, 1, "Crate Expectations", 235.0f, 459.0f, -1, -1, -1, 4},
    {1, 3, 51, 0, -1, -1, 0, "Salty Bath", 523.0f, 304.0f, -1, 4, 5, 1},
    {1, 4, 47, 0, 5, 6, 1, "Fluid Freeway", 523.0f, 459.0f, 3, 6, 2, -1},
    {1, 5, 52, 0, -1, -1, 2, "Salty Splendor", 235.0f, 304.0f, -1, -1, -1, 3},
    {1, 6, 41, 0, -1, -1, 0, "The Sea of Saw", 523.0f, 613.0f, 4, -1, -1, 7},
    {1, 7, 34, 0, -1, -1, 9, "Listing Isthmus", 806.0f, 613.0f, -1, -1, 6, 8},
    {1, 8, 34, 0, -1, -1, 0, "Tern n' Cough", 1097.0f, 613.0f, -1, 9, 7, -1},
    {1, 9, 32, 0, -1, -1, 0, "Going Half Mast", 1097.0f, 769.0f, 8, 11, 10, -1},
    {1, 10, 37, 375, -1, -1, 9, "Salty Sprint", 806.0f, 769.0f, -1, -1, -1, 9},
    {1, 11, 48, 0, 5, 7, 1, "Galloping Gangplanks", 1097.0f, 918.0f, 9, -1, 12, -1},
    {1, 12, 44, 0, -1, -1, 0, "Fish Boulevard", 806.0f, 918.0f, -1, -1, 13, 11},
    {1, 13, 35, 0, 5, 8, 0, "Aquaducked", 359.0f, 918.0f, 14, 15, -1, 12},
    {1, 14, 49, 0, -1, -1, 4, "Wet Deepness", 359.0f, 559.0f, -1, 13, -1, -1},
    {1, 15, 55, 0, -1, -1, 1, "Soggy Bottoms", 359.0f, 1219.0f, 13, -1, -1, 16},
    {1, 16, 34, 0, -1, -1, 0, "Wet Watery Wetworks", 554.0f, 1219.0f, 17, -1, 15, 18},
    {1, 17, 37, 600, -1, -1, 9, "Aquatic Symphonic", 554.0f, 1069.0f, -1, 16, -1, -1},
    {1, 18, 42, 0, 5, 9, 0, "Pining for Fnords", 743.0f, 1219.0f, -1, -1, 16, 19},
    {1, 19, 0, 0, -1, -1, 0, "Drowntown", 1026.0f, 1221.0f, -1, -1, 18, -1},
    {2, 0, 40, 0, -1, -1, 0, "Logjammin'", 765.0f, 243.0f, -1, -1, 1, -1},
    {2, 1, 41, 0, 5, 10, 0, "Tripping On Herbs", 484.0f, 243.0f, -1, 3, 2, 0},
    {2, 2, 55, 125, -1, -1, 9, "Treeathlon", 196.0f, 243.0f, -1, -1, -1, 1},
    {2, 3, 34, 0, -1, -1, 0, "Coniferous Say", 484.0f, 391.0f, 1, -1, 4, 5},
    {2, 4, 46, 0, -1, -1, 9, "Morning Wood", 196.0f, 391.0f, -1, 6, -1, 3},
    {2, 5, 52, 175, -1, -1, 1, "Blabbage Patch", 765.0f, 391.0f, -1, -1, 3, -1},
    {2, 6, 41, 0, 5, 11, 0, "Kasaobake", 196.0f, 546.0f, 4, 7, -1, -1},
    {2, 7, 35, 0, -1, -1, 9, "Bigfoot's Big Foot", 196.0f, 700.0f, 6, 8, -1, -1},
    {2, 8, 30, 0, -1, -1, 0, "Dubbed Steppes", 196.0f, 852.0f, 7, 14, -1, 9},
    {2, 9, 37, 0, 5, 12, 1, "Harsh Gribaldeen", 388.0f, 852.0f, -1, 10, 8, -1},
    {2, 10, 43, 0, -1, -1, 0, "Quail Hollow Howler", 388.0f, 1002.0f, 9, 11, -1, -1},
    {2, 11, 38, 0, -1, -1, 0, "Low-Hangin' Fruits", 388.0f, 1153.0f, 10, -1, 17, 12},
    {2, 12, 38, 0, -1, -1, 1, "UFO OMG", 580.0f, 1153.0f, -1, -1, 11, 16},
    {2, 13, 43, 500, -1, -1, 9, "Bush Wacky", 770.0f, 1302.0f, 16, -1, -1, -1},
    {2, 14, 46, 0, -1, -1, 2, "Slap Sticks", 196.0f, 1002.0f, 8, -1, -1, -1},
    {2, 15, 36, 0, -1, -1, 1, "Lumber Jackson", 770.0f, 961.0f, 18, 16, -1, -1},
    {2, 16, 39, 0, 5, 13, 0, "Wooden Woodery Woodworks", 770.0f, 1153.0f, 15, 13, 12, -1},
    {2, 17, 53, 0, -1, -1, 4, "Barking Mad", 196.0f, 1153.0f, -1, -1, -1, 11},
    {2, 18, 53, 0, 5, 14, 0, "Log Out", 770.0f, 736.0f, -1, 15, 19, -1},
    {2, 19, 0, 0, -1, -1, 0, "Timber's Timbre", 439.0f, 738.0f, -1, -1, -1, 18},
    {3, 0, 39, 0, 5, 15, 0, "Ruined Run", 199.0f, 231.0f, -1, 1, -1, -1},
    {3, 1, 37, 0, -1, -1, 0, "Flabby Woes", 199.0f, 373.0f, 0, -1, -1, 2},
    {3, 2, 29, 0, -1, -1, 0, "The Moist Flowtubes", 479.0f, 373.0f, 3, -1, 1, 4},
    {3, 3, 34, 150, -1, -1, 1, "Grumbling Cravages", 479.0f, 231.0f, -1, 2, -1, -1},
    {3, 4, 33, 0, -1, -1, 9, "Pilge Bump", 765.0f, 381.0f, -1, 5, 2, -1},
    {3, 5, 46, 0, 5, 16, 0, "The Mimblesnits", 765.0f, 529.0f, 4, -1, 7, 6},
    {3, 6, 53, 0, -1, -1, 2, "Grumble Gallop", 962.0f, 529.0f, -1, -1, 5, -1},
    {3, 7, 37, 0, -1, -1, 9, "Bumpin' Uglies", 479.0f, 529.0f, -1, 8, -1, 5},
    {3, 8, 46, 0, 5, 17, 0, "A Harsh Direction ", 479.0f, 691.0f, 7, -1, 9, 10},
    {3, 9, 37, 315, -1, -1, 9, "Devil's Marbles", 199.0f, 691.0f, -1, -1, -1, 8},
    {3, 10, 36, 0, -1, -1, 1, "The Secret Tunnel", 765.0f, 691.0f, -1, 11, 8, -1},
    {3, 11, 37, 0, 5, 18, 0, "The Stained Pits", 765.0f, 840.0f, 10, -1, 13, 12},
    {3, 12, 58, 500, -1, -1, 9, "The Doleful Unders", 1113.0f, 840.0f, -1, -1, 11, -1},
    {3, 13, 36, 0, -1, -1, 1, "Sweaty Dangle", 401.0f, 840.0f, -1, 14, -1, 11},
    {3, 14, 36, 0, -1, -1, 0, "The Noble Gasses", 401.0f, 994.0f, 13, 16, 15, -1},
    {3, 15, 47, 0, -1, -1, 4, "The Bonklands", 199.0f, 994.0f, -1, -1, -1, 14},
    {3, 16, 37, 0, -1, -1, 1, "Wrongledoo", 401.0f, 1152.0f, 14, -1, -1, 17},
    {3, 17, 51, 0, 6, 5, 0, "The Twisted Strait", 599.0f, 1152.0f, -1, -1, 16, 18},
    {3, 18, 71, 0, -1, -1, 0, "Tubular Bowels", 804.0f, 1152.0f, -1, -1, 17, 19},
    {3, 19, 0, 0, -1, -1, 0, "Grubbletrot", 1046.0f, 1156.0f, -1, -1, 18, -1},
    {4, 0, 47, 0, -1, -1, 0, "Descent into Radness", 948.0f, 243.0f, -1, -1, 1, -1},
    {4, 1, 42, 0, -1, -1, 0, "Familiar Apparitions", 701.0f, 243.0f, -1, 2, 3, 0},
    {4, 2, 51, 125, -1, -1, 1, "Hypnagogic Logic", 701.0f, 382.0f, 1, -1, -1, -1},
    {4, 3, 30, 0, 6, 0, 9, "Supraliminal Slide", 412.0f, 243.0f, -1, 4, -1, 1},
    {4, 4, 48, 0, -1, -1, 1, "Hyperbrain", 412.0f, 387.0f, 3, 5, -1, -1},
    {4, 5, 44, 0, 6, 1, 0, "Whisper Demons", 412.0f, 541.0f, 4, 6, -1, 7},
    {4, 6, 44, 250, -1, -1, 9, "Megathon", 412.0f, 693.0f, 5, -1, -1, -1},
    {4, 7, 29, 0, -1, -1, 0, "Melted Luster", 705.0f, 541.0f, -1, -1, 5, 8},
    {4, 8, 48, 0, -1, -1, 0, "Superglide", 948.0f, 541.0f, 9, 10, 7, -1},
    {4, 9, 38, 0, -1, -1, 2, "Sweet Eyefuls", 948.0f, 393.0f, -1, 8, -1, -1},
    {4, 10, 33, 0, -1, -1, 1, "UltraVision", 948.0f, 693.0f, 8, 11, -1, -1},
    {4, 11, 49, 0, -1, -1, 0, "Trippin Walls", 948.0f, 841.0f, 10, 12, 13, -1},
    {4, 12, 34, 425, 6, 2, 1, "Response-Ability", 948.0f, 994.0f, 11, -1, -1, -1},
    {4, 13, 44, 0, 6, 3, 9, "Extralogic", 705.0f, 841.0f, -1, -1, 14, 11},
    {4, 14, 31, 0, -1, -1, 0, "Pixel Dispatch", 412.0f, 841.0f, -1, 16, 15, 13},
    {4, 15, 43, 0, -1, -1, 4, "Startled Future", 214.0f, 832.0f, -1, -1, -1, 14},
    {4, 16, 32, 0, 6, 4, 0, "Spirit Zavuzi", 412.0f, 990.0f, 14, -1, -1, 17},
    {4, 17, 41, 0, -1, -1, 9, "Afterglow", 593.0f, 996.0f, -1, 18, 16, -1},
    {4, 18, 72, 0, -1, -1, 0, "Only A Man", 593.0f, 1256.0f, 17, -1, 19, -1},
    {4, 19, 0, 0, -1, -1, 0, "Flight to QUOLL", 253.0f, 1258.0f, -1, -1, -1, 18},
};

// Both numbers have to be tested separately, because a level out of range can still give an index
// inside the array: world 0 with level 20 would be index 20, the first row of world 1.
bool IsMainLevel(int world, int level) {
    return world >= 0 && world < kMainWorldCount && level >= 0 && level < kLevelTableLevels;
}

}  // namespace

// World 2, level 17 reads row 2 * 20 + 17 = 57, "Barking Mad". Worlds 0 to 4 fill indices 0 to 99,
// and a retro world has no row: world 5, level 0 would be index 100, one past the end. The
// reference points into constant static data, so it stays valid for the whole run.
const LevelInfo& GetLevelInfo(int world, int level) { return kLevelRows[world * kLevelTableLevels + level]; }

const WorldInfo& GetWorldInfo(int world) { return kWorldRows[world]; }

// Walks the world's rows in level order and stops at the first with the special bit. In world 3
// that is level 15, "The Bonklands", whose flags are 4; a row with flags 9 is passed over, as 9 &
// 4 is 0.
const LevelInfo* FindWorldSpecialLevel(int world) {
    // GetLevelInfo does not check its world, so this test has to come before the loop.
    if (world < 0 || world >= kMainWorldCount) return nullptr;
    for (int level = 0; level < kLevelTableLevels; ++level) {
        const LevelInfo& row = GetLevelInfo(world, level);
        if ((row.flags & kLevelFlagSpecial) != 0) return &row;
    }
    // Reached when no row of the world carries the bit, so callers have to handle null even for a
    // main world.
    return nullptr;
}

// Retro worlds have no rows here, so the answer comes from the numbers alone, with the same limit
// of twenty levels as a main world. The retro columns of a level row lead to such pairs: level 3
// of world 0 leads to world 5, level 0.
bool IsRetroLevel(int world, int level) { return IsRetroWorld(world) && level >= 0 && level < kLevelTableLevels; }

bool LevelHasKeyIcon(int world, int level) {
    // The range test must stay on the left: && skips the row lookup when it fails, which keeps an
    // outside pair from indexing past the table. Flags 9 give 9 & 8 = 8, so "Dangerous Altitude"
    // has the icon, while flags 1 give 0.
    return IsMainLevel(world, level) && (GetLevelInfo(world, level).flags & kLevelFlagKeyIcon) != 0;
}

// Asks the character table and not the row's flags, so setting or clearing
// kLevelFlagUnlocksCharacter in a row does not change this answer.
bool LevelUnlocksCharacter(int world, int level) {
    // Only a place for the lookup's output; which character it is gets dropped.
    int character = 0;
    return GetCharacterUnlockedByLevel(world, level, &character);
}
