#pragma once
// The level code's way to the physics world and the cameras
// (game/levels/LevelPlayServices.h), installed by the game's start-up.

// Makes this layer's services the levels' ones; bodies go into the global
// physics world while there is one.
void InstallLevelPlayServices();
// The levels have no physics from now on.
void RemoveLevelPlayServices();
