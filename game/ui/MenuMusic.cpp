#include "game/ui/MenuMusic.h"

void UpdateMenuMusic(float) {}

bool IsMenuMusicActive() { return false; }

void StopMenuMusic() {}

void StopMenuLoopSound() {}
