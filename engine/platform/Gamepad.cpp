/*
 * Keeps the state of one controller and turns changes in it into input events. Raw button values
 * become down and up events when they cross the press threshold; stick positions pass through the
 * dead zone and, in direction mode, also press and release virtual buttons. The stored values and
 * each stick's heldDirection remember what has been reported, so that a press is followed by its
 * release even when the mode is switched off or the controller goes away. Events go straight to
 * the input listener, inside the call that caused them.
 */
#include "engine/platform/Gamepad.h"

#include <cmath>

#include "engine/platform/Events.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDefaultDirectionTolerance = 0.2617994f;  // pi/12

// SDL button number to virtual button, per layout; -1 ignored.
constexpr int kXboxButtonMap[] = {0, 1, 2, 3, 4, 5, 9, 8, 10, 6, 7, 13, 14, 11, 12};
// Indexed by SDL's button number: on this layout SDL button 0 is virtual button 9 and SDL button
// 14 is virtual button 0.
constexpr int kPS3ButtonMap[] = {9, 6, 7, 8, 11, 14, 12, 13, 15, 16, 4, 5, 3, 1, 0, 2, 10};

// fmod keeps the sign of its argument, so a negative remainder is moved up one turn: -pi/2 becomes
// 3pi/2.
float ReduceAngle(float angle) {
    float reduced = std::fmod(angle, kTwoPi);
    if (reduced < 0.0f) reduced += kTwoPi;
    return reduced;
}

float ApplyDeadZone(float value, float deadZone) {
    // A dead zone covering the whole range leaves nothing to scale.
    if (deadZone >= 1.0f) return 0.0f;
    float magnitude = std::fabs(value) - deadZone;
    if (magnitude < 0.0f) magnitude = 0.0f;
    float scaled = std::fmin(1.0f, magnitude / (1.0f - deadZone));
    return value < 0.0f ? -scaled : (value > 0.0f ? scaled : 0.0f);
}

// Takes the id as an argument, so that Disconnect can still name the gamepad after Reset has
// cleared it. Fields not set here, such as position and modifiers, are zero.
void DispatchGamepadEvent(int type, int32_t gamepadId, int button) {
    InputEvent event{};
    event.type = type;
    event.gamepad = gamepadId;
    event.button = button;
    DispatchInputEvent(event);
}

bool IsValidStick(int stick) { return stick >= 0 && stick < kGamepadStickCount; }
bool IsValidButton(int button) { return button >= 0 && button < kGamepadButtonCount; }
}  // namespace

int MapGamepadSdlButton(int layout, int sdlButton) {
    if (sdlButton < 0) return -1;
    if (layout == kGamepadLayoutXbox) {
        constexpr int kCount = sizeof kXboxButtonMap / sizeof kXboxButtonMap[0];
        return sdlButton < kCount ? kXboxButtonMap[sdlButton] : -1;
    }
    if (layout == kGamepadLayoutPS3) {
        constexpr int kCount = sizeof kPS3ButtonMap / sizeof kPS3ButtonMap[0];
        return sdlButton < kCount ? kPS3ButtonMap[sdlButton] : -1;
    }
    return -1;
}

Gamepad::Gamepad() : joystick(nullptr) { Reset(); }

// Raises no events; Disconnect sends the releases before it calls this. The joystick pointer is
// left as it is.
void Gamepad::Reset() {
    id = -1;
    layout = kGamepadLayoutNone;
    connected = 0;
    for (GamepadStick& stick : sticks) {
        stick.x = 0.0f;
        stick.y = 0.0f;
        stick.deadZone = 0.0f;
        for (int32_t& button : stick.directionButtons) button = -1;
        stick.heldDirection = -1;
        stick.directionTolerance = 0.0f;
        stick.digitalDirections = 0;
    }
    stickCount = 0;
    for (GamepadButton& button : buttons) {
        button.value = 0;
        button.action = 0;
    }
    buttonCount = 0;
    rumbleMotorCount = 0;
}

void Gamepad::RaiseEvent(int type, int button) const { DispatchGamepadEvent(type, id, button); }

// The fields are set before the event goes out, so the listener already finds the gamepad
// connected under its new id.
void Gamepad::Connect(int32_t newId, int32_t newLayout) {
    connected = 1;
    id = newId;
    layout = newLayout;
    RaiseEvent(kInputGamepadConnected, -1);
}

// Order matters: the releases need the id and the held state, which Reset wipes. The disconnect
// event comes last, when the gamepad is already cleared, and so carries the saved id.
void Gamepad::Disconnect() {
    for (int i = 0; i < stickCount && i < kGamepadStickCount; ++i) {
        GamepadStick& stick = sticks[i];
        if (stick.heldDirection != -1) {
            RaiseEvent(kInputGamepadButtonUp, stick.heldDirection);
            stick.heldDirection = -1;
        }
    }
    // A controller may report more physical inputs than there are virtual buttons.
    for (int i = 0; i < buttonCount && i < kGamepadButtonCount; ++i)
        if (buttons[i].value > kGamepadPressThreshold) RaiseEvent(kInputGamepadButtonUp, i);
    int32_t oldId = id;
    Reset();
    DispatchGamepadEvent(kInputGamepadDisconnected, oldId, -1);
}

// Raises an event only when the value crosses the threshold; a value equal to it counts as
// released. The new value is stored after the event, so a listener that reads the button during
// the call still sees the old one. A button of -1, as MapGamepadSdlButton gives for an unmapped
// one, is ignored.
void Gamepad::SetButtonValue(int button, uint8_t value) {
    if (!IsValidButton(button)) return;
    bool wasPressed = buttons[button].value > kGamepadPressThreshold;
    bool pressed = value > kGamepadPressThreshold;
    if (pressed != wasPressed) RaiseEvent(pressed ? kInputGamepadButtonDown : kInputGamepadButtonUp, button);
    buttons[button].value = value;
}

void Gamepad::SetButtonAction(int button, int32_t action) {
    if (IsValidButton(button)) buttons[button].action = action;
}

void Gamepad::SetStickDeadZone(int stick, float deadZone) {
    if (IsValidStick(stick)) sticks[stick].deadZone = deadZone;
}

void Gamepad::SetStickDirectionButtons(int stick, int32_t up, int32_t down, int32_t left, int32_t right) {
    if (!IsValidStick(stick)) return;
    int32_t* directions = sticks[stick].directionButtons;
    directions[0] = up;
    directions[1] = down;
    directions[2] = left;
    directions[3] = right;
}

// Acts only on a change of mode: a call that repeats the current mode leaves the old tolerance in
// place. Switching off releases a held direction, since UpdateStick no longer looks at directions
// afterwards. A negative tolerance selects the default of pi/12, 15 degrees to either side.
void Gamepad::SetStickDirectionMode(int stickIndex, bool enabled, float tolerance) {
    if (!IsValidStick(stickIndex)) return;
    GamepadStick& stick = sticks[stickIndex];
    if ((stick.digitalDirections != 0) == enabled) return;
    if (!enabled && stick.heldDirection != -1) {
        RaiseEvent(kInputGamepadButtonUp, stick.heldDirection);
        stick.heldDirection = -1;
    }
    stick.directionTolerance = tolerance < 0.0f ? kDefaultDirectionTolerance : tolerance;
    stick.digitalDirections = enabled ? 1 : 0;
}

void Gamepad::UpdateStick(int stickIndex, float x, float y) {
    if (!IsValidStick(stickIndex)) return;
    GamepadStick& stick = sticks[stickIndex];
    x = ApplyDeadZone(x, stick.deadZone);
    y = ApplyDeadZone(y, stick.deadZone);
    // Kept as it is: the square of the length, not the length, brings a
    // diagonal back inside the unit circle ((1, 1) becomes (0.5, 0.5)).
    float lengthSquared = x * x + y * y;
    if (lengthSquared > 1.0f) {
        x /= lengthSquared;
        y /= lengthSquared;
    }
    // Stored before the directions are worked out, because UpdateDirections reads the position
    // from the stick.
    stick.x = x;
    stick.y = y;
    if (stick.digitalDirections) UpdateDirections(stick);
}

void Gamepad::UpdateDirections(GamepadStick& stick) {
    float magnitude = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Near the centre the angle means little, so a length of 0.5 or less counts as no direction
    // and releases the held one.
    if (magnitude <= 0.5f) {
        if (stick.heldDirection != -1) {
            RaiseEvent(kInputGamepadButtonUp, stick.heldDirection);
            stick.heldDirection = -1;
        }
        return;
    }
    const float angles[4] = {kStickAngleUp, kStickAngleDown, kStickAngleLeft, kStickAngleRight};
    float stickAngle = ReduceAngle(std::atan2(stick.y, stick.x));
    for (int i = 0; i < 4; ++i) {
        int32_t button = stick.directionButtons[i];
        // Brings the difference into -pi..pi, so that angles on both sides of zero compare as
        // near: a stick at 350 degrees against a direction at 0 gives 350, then -10, which is
        // within 15.
        float difference = ReduceAngle(stickAngle - ReduceAngle(angles[i]));
        if (difference > kPi) difference -= kTwoPi;
        if (std::fabs(difference) <= stick.directionTolerance) {
            // Nothing is sent while the same direction stays held. On a change the old button is
            // released before the new one is pressed; a direction without a button (-1) only
            // releases.
            if (stick.heldDirection != button) {
                if (stick.heldDirection != -1) RaiseEvent(kInputGamepadButtonUp, stick.heldDirection);
                if (button != -1) RaiseEvent(kInputGamepadButtonDown, button);
                stick.heldDirection = button;
            }
        } else if (stick.heldDirection == button && button != -1) {
            // The stick has left this direction's sector, perhaps into a gap between two. The test
            // for -1 above keeps an unassigned direction from matching "nothing held".
            RaiseEvent(kInputGamepadButtonUp, button);
            stick.heldDirection = -1;
        }
    }
}

void Gamepad::SetRumble(int, float) {}
