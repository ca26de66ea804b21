#pragma once
// Which input slots (0 to 3) are signed in, with which device (-1 for none),
// and the platform profile behind them. Until the input handler exists this
// is the sign-in state alone. Main thread only.

class LocalUserProfile;

constexpr int kInputSlotCount = 4;

// Signs the slot in without a device; nothing for a slot outside 0 to 3.
void SignInSlotWithoutDevice(int slot);
// The first signed-in slot using the device is signed out; nothing when none matches.
void DropPlayerForDevice(int device);
// The device of a signed-in slot, else -1.
int GetSlotDevice(int slot);
// The platform's local user when the slot is signed in, else null.
LocalUserProfile* GetSlotUserProfile(int slot);
