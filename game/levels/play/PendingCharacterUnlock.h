#pragma once
// The one rule that says whether the level just finished unlocks a
// character: the level completion asks it before it unlocks, the character
// unlocked screen that follows the level asks it too. Main thread only.

// True when the current world's current level unlocks a character that
// the save data does not have unlocked yet, with its index in *character
// (when not null).
bool IsCharacterUnlockPending(int* character);
