#pragma once
// What the play layer (game/zavuzi) reaches above itself, installed by the
// application: the input front, through which player input finds the
// current screen, the error popup, the options, the game viewport and the
// debug plot; and the save game's choice of player 0's character, which the
// character list re-applies after each package. Install before
// InitPlayerInput; remove after ShutdownPlayerInput. Also the screens' answers
// to the runners, the beats and the level (game/zavuzi/PlayUi.h). Main
// thread only.

void InstallPlayHooks();
void RemovePlayHooks();
// The screens' answers alone: the HUD and the in-game screen.
void InstallPlayUi();
void RemovePlayUi();
