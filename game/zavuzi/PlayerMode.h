#pragma once
// The players' mode ladders, made at game start-up. There are none yet.

void CreatePlayerModes();
void DestroyPlayerModes();
