#include "game/zavuzi/PlayerMode.h"

void CreatePlayerModes() {}

void DestroyPlayerModes() {}
