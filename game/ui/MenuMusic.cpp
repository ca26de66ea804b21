#include "game/ui/MenuMusic.h"

void UpdateMenuMusic(float) {}
