#pragma once
// Which world and level are being played or shown, and whether the level was
// left through its alternate exit. Until the world table exists these are
// the values alone. Main thread only.

// -1 for none, else 0 to 6 (5 and 6 are the retro worlds).
int GetCurrentWorldIndex();
void SetCurrentWorldIndex(int index);
// The current world's level index (0 to 19; 19 is the boss level of
// worlds 0 to 4), -1 for none.
int GetCurrentLevelIndex();
void SetCurrentLevelIndex(int level);
// Set by the end of the level; read by the results and the level's saved result.
bool IsAlternateExitTaken();
void SetAlternateExitTaken(bool taken);
