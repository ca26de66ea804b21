#pragma once
// The boss of the level being played, stepped with the players. Main thread only.

// Once per fixed step, dt in seconds: the current boss (CurrentBoss.h),
// when the level has one; nothing otherwise.
void UpdateLevelBoss(float dt);
