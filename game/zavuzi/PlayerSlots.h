#pragma once
// The local players as the beats reach them, by player index. The runner
// installs itself in its slot when it is made and clears the slot when it
// goes. Main thread only.

#include "game/levels/PlayerFacts.h"

class PhysicsPlayer;

// The player of slot index (0..3), or null when none is installed or the
// index is out of range.
PhysicsPlayer* GetPlayer(int index);
// Installs player (not owned; null clears the slot); an index out of range is ignored.
void SetPlayer(int index, PhysicsPlayer* player);
