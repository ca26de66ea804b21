#pragma once
// Which levels unlock a character when completed: one level in each main
// world. Main thread only.

// True for such a level, with the character's index in *character; false
// (and *character untouched) for every other world and level.
bool GetCharacterUnlockedByLevel(int world, int level, int* character);
