#pragma once
// The four players' input slots. Until gamepads and keys are mapped into
// them, the slots hold no bits and no rumble.

// Once per fixed step (dt seconds): turns the step's events into button bits.
void UpdatePlayerInput(float dt);
// Empties the slot's rumble queue and stops its motors; slot 0..3.
void StopSlotRumble(int slot);
