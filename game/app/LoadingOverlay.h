#pragma once
// The game's one loading screen, made first when the game starts.

#include "game/ui/LoadingScreen.h"

// vsync: the "VSync" option; menuPath: the overlay's menu, null for none.
// Does nothing when it exists already.
void CreateLoadingOverlay(bool vsync, const char* menuPath = kLoadingMenuPath);
void DestroyLoadingOverlay();
// Null before CreateLoadingOverlay.
LoadingScreen* GetLoadingOverlay();
