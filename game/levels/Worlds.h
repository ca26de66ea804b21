#pragma once
// The seven worlds, made at game start-up. There are no world objects yet;
// CurrentWorld.h keeps which one is played.

void CreateWorlds();
void DestroyWorlds();
