#pragma once
// The game's one loading screen, made first when the game starts.

class LoadingScreen;

// vsync: the "VSync" option. Does nothing when it exists already.
void CreateLoadingOverlay(bool vsync);
void DestroyLoadingOverlay();
// Null before CreateLoadingOverlay.
LoadingScreen* GetLoadingOverlay();
