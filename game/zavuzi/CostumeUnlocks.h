#pragma once
// The costume each unlock id gives: 40 entries, unlock ids 0 to 39 once
// each (the treasure of save slot n unlocks id n). Stands in for the players
// manager's table until it exists.

// The character and costume of unlockId into the outs (untouched when
// false); false for an id not in the table.
bool GetCostumeForUnlock(int unlockId, int* character, int* costume);
