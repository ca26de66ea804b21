#include "game/zavuzi/PlayerInput.h"

void InitPlayerInput() {}

void ShutdownPlayerInput() {}

void UpdatePlayerInput(float) {}

void StopSlotRumble(int) {}

UserProfile* GetSlotUserProfile(int) { return nullptr; }

int GetSlotDevice(int) { return -1; }

void DropPlayerForDevice(int) {}
