#pragma once
// Which world is being played: 0 to 4 the main worlds, 5 and 6 the retro
// worlds, -1 none (the start). Set by the maps, the in-game screen and the
// save game. Main thread only.

int GetCurrentWorldIndex();
void SetCurrentWorldIndex(int index);
