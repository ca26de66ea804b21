/*
 * Routes gamepad lookup and rumble through one replaceable pointer; while it is null, calls go to
 * a forwarding object over the platform.
 */
#include "game/zavuzi/GamepadAccess.h"

#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"

namespace {

class PlatformGamepads : public GamepadAccess {
public:
    // The leading :: picks the platform's free function; a plain GetGamepad would call this method
    // again without end.
    Gamepad* GetGamepad(int device) override { return ::GetGamepad(device); }
    void SetRumble(Gamepad& pad, int motor, float strength) override { pad.SetRumble(motor, strength); }
};

PlatformGamepads g_platformGamepads;
GamepadAccess* g_gamepadAccess = nullptr;

}  // namespace

void SetGamepadAccess(GamepadAccess* access) { g_gamepadAccess = access; }

GamepadAccess& GetGamepadAccess() { return g_gamepadAccess != nullptr ? *g_gamepadAccess : g_platformGamepads; }
