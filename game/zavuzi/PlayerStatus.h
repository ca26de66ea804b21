#pragma once
// Whether each player has reached the end of the level being played. Until
// the players exist this is the flag alone. Main thread only.

// From reaching the level's end until the next level start; false for a
// player outside 0 to 3.
bool IsPlayerFinished(int player);
void SetPlayerFinished(int player, bool finished);
