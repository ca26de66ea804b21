#pragma once
// Hands the save game the screens it tells of its progress and problems
// (game/save/SaveGameUi.h): the error popup, the autosave indicator, the
// level and world maps, the HUD and the display settings. Start-up calls it
// before the save game starts. Main thread only.

void InstallSaveGameUi();
