#pragma once
// How player input finds a device's gamepad and drives its rumble motors:
// through the platform, unless a test puts its own records in. Main thread
// only.

class Gamepad;

class GamepadAccess {
public:
    virtual ~GamepadAccess() = default;
    // The gamepad of a platform gamepad slot when it is enabled and
    // connected, else null.
    virtual Gamepad* GetGamepad(int device) = 0;
    // Motor 0 or 1 of the pad to strength 0..1.
    virtual void SetRumble(Gamepad& pad, int motor, float strength) = 0;
};

// Not owned; null goes back to the platform.
void SetGamepadAccess(GamepadAccess* access);
GamepadAccess& GetGamepadAccess();
