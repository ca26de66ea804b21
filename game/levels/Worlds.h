#pragma once
// The seven worlds, made at game start-up and destroyed at shutdown.

void CreateWorlds();
void DestroyWorlds();
