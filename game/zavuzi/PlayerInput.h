#pragma once
// The four players' input slots. Until gamepads and keys are mapped into
// them, the slots hold no bits, no rumble and no signed-in user.

class UserProfile;

// At game start-up: the input handler that hands input events to the
// active screen and the slots; removed again at shutdown.
void InitPlayerInput();
void ShutdownPlayerInput();
// Once per fixed step (dt seconds): turns the step's events into button bits.
void UpdatePlayerInput(float dt);
// Empties the slot's rumble queue and stops its motors; slot 0..3.
void StopSlotRumble(int slot);
// The user signed in on a slot (0..3), or null.
UserProfile* GetSlotUserProfile(int slot);
// The device of a slot, -1 when it has none.
int GetSlotDevice(int slot);
// Takes out the signed-in player who plays on that device.
void DropPlayerForDevice(int device);
