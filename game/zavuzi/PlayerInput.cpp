#include "game/zavuzi/PlayerInput.h"

void UpdatePlayerInput(float) {}

void StopSlotRumble(int) {}
