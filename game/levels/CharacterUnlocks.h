#pragma once
// What unlocks characters and costumes: one level in each main world
// unlocks a character when completed; the rewards unlock costumes by an
// unlock id 0 to 39, one id per extra costume. Main thread only.

// True for such a level, with the character's index in *character; false
// (and *character untouched) for every other world and level.
bool GetCharacterUnlockedByLevel(int world, int level, int* character);

// True when unlockId is in the costume table, with its character and costume
// position in the outs; false (outs untouched) for any other id.
bool GetCostumeForUnlock(int unlockId, int* character, int* costume);
// The unlock id of that costume; -1 for costume 0 (always worn) and for a
// pair not in the table.
int GetUnlockForCostume(int character, int costume);
