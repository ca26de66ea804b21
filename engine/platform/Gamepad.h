#pragma once
// The platform's view of one controller: 17 virtual buttons with analog
// values, up to two sticks with a dead zone and optional digital directions,
// and the game's action number per button. Every change of a button's pressed
// state, and every connection and disconnection, is dispatched as an
// InputEvent at once. Main thread only.

#include <cstdint>

struct _SDL_Joystick;
typedef struct _SDL_Joystick SDL_Joystick;  // NOLINT(readability-identifier-naming): SDL's name

// Virtual buttons: the same numbers for every controller layout.
enum GamepadButtonId {
    kPadButtonBottom = 0,
    kPadButtonRight = 1,
    kPadButtonLeft = 2,
    kPadButtonTop = 3,
    kPadButtonLeftShoulder = 4,
    kPadButtonRightShoulder = 5,
    kPadButtonLeftStick = 6,
    kPadButtonRightStick = 7,
    kPadButtonStart = 8,
    kPadButtonBack = 9,
    kPadButtonGuide = 10,
    kPadButtonDpadUp = 11,
    kPadButtonDpadDown = 12,
    kPadButtonDpadLeft = 13,
    kPadButtonDpadRight = 14,
    kPadButtonLeftTrigger = 15,
    kPadButtonRightTrigger = 16,
};
constexpr int kGamepadButtonCount = 17;
constexpr int kGamepadStickCount = 2;

// Button layouts of the physical controllers.
enum GamepadLayout {
    kGamepadLayoutNone = 0,
    kGamepadLayoutXbox = 1,
    kGamepadLayoutPS3 = 4,
};

// A button counts as pressed above this value.
constexpr uint8_t kGamepadPressThreshold = 80;

// Stick direction angles in radians.
constexpr float kStickAngleUp = 3.14159265f / 2.0f;
constexpr float kStickAngleDown = -3.14159265f / 2.0f;
constexpr float kStickAngleLeft = 3.14159265f;
constexpr float kStickAngleRight = 0.0f;

// The virtual button an SDL joystick button maps to in the layout, or -1 when
// the layout ignores that button.
int MapGamepadSdlButton(int layout, int sdlButton);

struct GamepadStick {
    float x;                      // processed position, -1..1, right positive
    float y;                      // processed position, -1..1, up positive
    float deadZone;               // 0..1 of the raw range that reads as rest
    int32_t directionButtons[4];  // virtual buttons of up, down, left, right; -1 none
    int32_t heldDirection;        // virtual button the stick holds down, -1 none
    float directionTolerance;     // radians between stick and direction that still match
    uint8_t digitalDirections;
};

struct GamepadButton {
    uint8_t value;   // 0..255; pressed above kGamepadPressThreshold
    int32_t action;  // the game's number for this button; never interpreted here
};

class Gamepad {
public:
    Gamepad();

    // Marks the record connected; raises input event 9 with the id.
    void Connect(int32_t id, int32_t layout);
    // Releases every held direction and pressed button (events 12), resets
    // the record (the joystick handle stays) and raises event 10 with the old id.
    void Disconnect();
    // Stores the value; events 11 / 12 when the pressed state changes.
    // Buttons outside 0..16 are ignored.
    void SetButtonValue(int button, uint8_t value);
    void SetButtonAction(int button, int32_t action);
    void SetStickDeadZone(int stick, float deadZone);
    void SetStickDirectionButtons(int stick, int32_t up, int32_t down, int32_t left, int32_t right);
    // Switches digital directions; a negative tolerance gives pi/12. Nothing
    // happens, not even a new tolerance, when the mode does not change.
    void SetStickDirectionMode(int stick, bool enabled, float tolerance);
    // Processes a raw stick position (-1..1 per axis, up positive), once per
    // update per stick. Sticks outside 0..1 are ignored.
    void UpdateStick(int stick, float x, float y);
    // No rumble on this platform.
    void SetRumble(int motor, float strength);

    int32_t id;
    int32_t layout;
    uint8_t connected;
    GamepadStick sticks[kGamepadStickCount];
    int32_t stickCount;
    GamepadButton buttons[kGamepadButtonCount];
    // Physical inputs reported at connection (may exceed 17).
    int32_t buttonCount;
    int32_t rumbleMotorCount;
    SDL_Joystick* joystick;  // opened and closed by the input layer

private:
    void Reset();
    void RaiseEvent(int type, int button) const;
    void UpdateDirections(GamepadStick& stick);
};
