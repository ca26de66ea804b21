#pragma once
// Shared by the input slot files: the rumble steps of UpdatePlayerInput.

#include "game/zavuzi/PlayerInput.h"

class Gamepad;

// Runs the slot's rumble queue for one step of dt seconds; returns the
// strength of the entries running in it (0 when none runs).
float StepRumbleQueue(PlayerInputSlot& slot, float dt);
// Drives the pad's motors from a strength by its button layout.
void DriveRumbleMotors(Gamepad& pad, float strength);
