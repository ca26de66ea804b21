#pragma once
// What the play layer (game/zavuzi) reaches above itself, installed by the
// application: the input front, through which player input finds the
// current screen, the error popup, the options, the game viewport and the
// debug plot. Install before InitPlayerInput; remove after
// ShutdownPlayerInput. Main thread only.

void InstallPlayHooks();
void RemovePlayHooks();
