/*
 * Pulls key, mouse and joystick events out of SDL's queue once per update and turns them into
 * InputEvents. Keys and mouse actions are dispatched directly, while joystick input goes into the
 * Gamepad record, which raises events of its own. The handlers and the setters share g_input, so a
 * mouse handler sees the grab, scale and clamp rectangle last set. Sticks are polled before the
 * queue is read; triggers, hat and buttons arrive as events. A gamepad appears only after its
 * enable bit is set and ScanGamepads is then called.
 */
#include "engine/platform/Input.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Timer.h"

namespace {
constexpr int kMaxInputEventsPerUpdate = 128;
constexpr int kGamepadSlots = 1;
// Just over half of the positive axis range: 16384 still reads as released, 16385 as fully
// pressed.
constexpr Sint16 kTriggerPressValue = 16385;
// Full positive deflection, 32767, becomes exactly 1; the lowest raw value, -32768, lands slightly
// below -1.
constexpr float kAxisScale = 32767.0f;
constexpr float kClampEpsilon = 1.0f / 524288.0f;  // 2^-19

struct InputState {
    Vector4 mousePosition;
    // A width and height that are both zero mean no clamping.
    float mouseClampRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mouseScale = 1.0f;
    bool cursorVisible = true;
    bool mouseGrabbed = false;
    Gamepad gamepads[kGamepadSlots];
    // Bit n enables slot n. It starts at 0, so no joystick is opened until a caller sets a bit.
    uint32_t gamepadEnableMask = 0;
    int64_t inputStartTicks = 0;
    float inputValue = -1.0f;
};

InputState g_input;

uint32_t ModifierFlags(SDLMod mod) {
    uint32_t flags = 0;
    if (mod & KMOD_SHIFT) flags |= kModifierShift;
    if (mod & KMOD_CTRL) flags |= kModifierControl;
    if (mod & KMOD_ALT) flags |= kModifierAlt;
    return flags;
}

bool IsValidSlot(int slot) { return slot >= 0 && slot < kGamepadSlots; }

// Clearing the pointer makes a second call harmless and stops RouteJoystickEvent from matching the
// slot.
void CloseSlotJoystick(Gamepad& pad) {
    if (pad.joystick != nullptr) SDL_JoystickClose(pad.joystick);
    pad.joystick = nullptr;
}

// Disconnect raises the release and disconnection events and leaves the handle in place, so the
// joystick can still be closed afterwards.
void DisconnectSlot(Gamepad& pad) {
    pad.Disconnect();
    CloseSlotJoystick(pad);
}

// The connected gamepad a joystick event belongs to, or null.
Gamepad* RouteJoystickEvent(int joystickIndex) {
    Gamepad& pad = g_input.gamepads[0];
    if (!pad.connected || pad.joystick == nullptr) return nullptr;
    // SDL's events name the joystick by device index, so the open handle is turned back into its
    // index for the comparison.
    if (SDL_JoystickIndex(pad.joystick) != joystickIndex) return nullptr;
    return &pad;
}

void ReadSticks() {
    Gamepad& pad = g_input.gamepads[0];
    if (!pad.connected) return;
    // A connected record without a usable joystick is disconnected here, which releases whatever
    // it still held down.
    if (pad.joystick == nullptr || SDL_JoystickIndex(pad.joystick) < 0) {
        DisconnectSlot(pad);
        return;
    }
    for (int i = 0; i < pad.stickCount; ++i) {
        // Stick 0 uses axes 0 and 1, stick 1 uses axes 3 and 4. The axes skipped, 2 and 5, are the
        // triggers of the Xbox layout.
        float x = SDL_JoystickGetAxis(pad.joystick, 3 * i) / kAxisScale;
        // SDL counts down as positive; the negative divisor turns that round, so a raw -32767
        // becomes 1, fully up.
        float y = SDL_JoystickGetAxis(pad.joystick, 3 * i + 1) / -kAxisScale;
        pad.UpdateStick(i, x, y);
    }
}

// SDL numbers left, middle and right 1, 2 and 3; the events use 0, 2 and 1. Other buttons keep
// SDL's number.
int MouseButtonNumber(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return sdlButton;
    }
}

void HandleKey(const SDL_KeyboardEvent& key, int type) {
    // The modifiers come from the key event itself, so they are those in force when it was queued,
    // not when it is handled.
    uint32_t modifiers = ModifierFlags(key.keysym.mod);
    InputEvent event{};
    event.type = type;
    // Shift can act twice: with '[' it selects '{' and also sets the shift flag in the code.
    event.key = TranslateKey(key.keysym.sym, (modifiers & kModifierShift) != 0) | modifiers;
    DispatchInputEvent(event);
}

void HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
    Vector4 position;
    if (g_input.mouseGrabbed) {
        // While grabbed, the position is built up from scaled relative motion: from x 100, a
        // motion of 5 at scale 2 gives 110.
        position.x = g_input.mousePosition.x + motion.xrel * g_input.mouseScale;
        position.y = g_input.mousePosition.y + motion.yrel * g_input.mouseScale;
    } else {
        position.x = motion.x;
        position.y = motion.y;
    }
    SetMousePosition(position);
    InputEvent event{};
    // The state is a mask of the mouse buttons held during the motion, so any held button makes it
    // a drag.
    event.type = motion.state != 0 ? kInputMouseDrag : kInputMouseMove;
    event.button = 0;
    // Read back from the shared state, because SetMousePosition may have clamped the value passed
    // to it.
    event.position = g_input.mousePosition;
    // The delta stays as SDL reported it, neither scaled nor clamped, even when the position stops
    // at an edge.
    event.delta = Vector4(motion.xrel, motion.yrel, 0.0f, 0.0f);
    event.modifiers = ModifierFlags(SDL_GetModState());
    DispatchInputEvent(event);
}

void HandleMouseButton(const SDL_MouseButtonEvent& button, int type) {
    InputEvent event{};
    event.type = type;
    event.button = MouseButtonNumber(button.button);
    // Uses the tracked position rather than the event's own, so that clicks agree with the scaled
    // and clamped position kept while grabbed.
    event.position = g_input.mousePosition;
    event.modifiers = ModifierFlags(SDL_GetModState());
    DispatchInputEvent(event);
}

void HandleJoystickAxis(const SDL_JoyAxisEvent& axis) {
    Gamepad* pad = RouteJoystickEvent(axis.which);
    if (pad == nullptr || pad->layout != kGamepadLayoutXbox) return;
    // The triggers as buttons; the sticks are read once per update instead.
    uint8_t value = axis.value >= kTriggerPressValue ? 255 : 0;
    // A moving trigger sends many axis events, but SetButtonValue raises an input event only when
    // the pressed state changes.
    if (axis.axis == 2)
        pad->SetButtonValue(kPadButtonLeftTrigger, value);
    else if (axis.axis == 5)
        pad->SetButtonValue(kPadButtonRightTrigger, value);
}

void HandleJoystickHat(const SDL_JoyHatEvent& hat) {
    Gamepad* pad = RouteJoystickEvent(hat.which);
    if (pad == nullptr || pad->layout != kGamepadLayoutXbox || hat.hat != 0) return;
    // One hat event describes all four directions, so all four are written: going from up to
    // up-right keeps up pressed and adds right, and centring releases both.
    pad->SetButtonValue(kPadButtonDpadUp, (hat.value & SDL_HAT_UP) ? 255 : 0);
    pad->SetButtonValue(kPadButtonDpadDown, (hat.value & SDL_HAT_DOWN) ? 255 : 0);
    pad->SetButtonValue(kPadButtonDpadLeft, (hat.value & SDL_HAT_LEFT) ? 255 : 0);
    pad->SetButtonValue(kPadButtonDpadRight, (hat.value & SDL_HAT_RIGHT) ? 255 : 0);
}

void HandleJoystickButton(const SDL_JoyButtonEvent& button, bool pressed) {
    Gamepad* pad = RouteJoystickEvent(button.which);
    if (pad == nullptr) return;
    int virtualButton = MapGamepadSdlButton(pad->layout, button.button);
    // 255 and 0 lie on either side of kGamepadPressThreshold. Buttons the layout ignores map to -1
    // and are dropped.
    if (virtualButton >= 0) pad->SetButtonValue(virtualButton, pressed ? 255 : 0);
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            HandleKey(event.key, kInputKeyDown);
            break;
        case SDL_KEYUP:
            HandleKey(event.key, kInputKeyUp);
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleMouseButton(event.button, kInputMouseButtonDown);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button, kInputMouseButtonUp);
            break;
        case SDL_JOYAXISMOTION:
            HandleJoystickAxis(event.jaxis);
            break;
        case SDL_JOYHATMOTION:
            HandleJoystickHat(event.jhat);
            break;
        case SDL_JOYBUTTONDOWN:
            HandleJoystickButton(event.jbutton, true);
            break;
        case SDL_JOYBUTTONUP:
            HandleJoystickButton(event.jbutton, false);
            break;
        default:
            break;  // joystick balls
    }
}
}  // namespace

void InitInput(const PlatformConfig& config) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) FatalError("input: failed to initialize SDL");
    // Without joystick events, triggers, hat and buttons would never reach the queue, and only the
    // polled sticks would work.
    if (SDL_JoystickEventState(SDL_ENABLE) != SDL_ENABLE) FatalError("input: failed to initialize joystick events");
    g_input.mousePosition = Vector4();
    for (float& value : g_input.mouseClampRect) value = 0.0f;
    g_input.mouseScale = 1.0f;
    // Only the records of grab and cursor are reset; SDL is not called, so they rely on SDL
    // starting ungrabbed with a visible cursor.
    g_input.mouseGrabbed = false;
    g_input.cursorVisible = true;
    g_input.gamepadEnableMask = 0;
    g_input.inputValue = config.inputValue;
    g_input.inputStartTicks = GetTicks();
}

void ShutdownInput() {
    // Clearing the mask disconnects the gamepad and closes its joystick, which has to happen while
    // the joystick subsystem is still running.
    if (g_input.gamepadEnableMask != 0) SetGamepadEnableMask(0);
    SetCursorVisible(true);
    SetMouseGrab(false);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void UpdateInput() {
    // Comes before the queue, so that events left over from a joystick found to be gone no longer
    // find a connected gamepad.
    ReadSticks();
    SDL_Event events[kMaxInputEventsPerUpdate];
    int count = SDL_PeepEvents(events, kMaxInputEventsPerUpdate, SDL_GETEVENT,
                               SDL_KEYDOWNMASK | SDL_KEYUPMASK | SDL_MOUSEMOTIONMASK | SDL_MOUSEBUTTONDOWNMASK |
                                   SDL_MOUSEBUTTONUPMASK | SDL_JOYAXISMOTIONMASK | SDL_JOYBALLMOTIONMASK |
                                   SDL_JOYHATMOTIONMASK | SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK);
    // A failed peep returns -1 and runs no iteration. Events beyond the limit stay queued for the
    // next update.
    for (int i = 0; i < count; ++i) HandleEvent(events[i]);
}

const Vector4* GetMousePosition() { return &g_input.mousePosition; }

void SetMousePosition(const Vector4& position) {
    g_input.mousePosition = position;
    if (!g_input.mouseGrabbed) return;
    const float* rect = g_input.mouseClampRect;
    // Both sides must be near zero to switch clamping off; a width of 0 with a height of 100 still
    // pins x to the left edge.
    if (std::fabs(rect[2]) < kClampEpsilon && std::fabs(rect[3]) < kClampEpsilon) return;
    Vector4& p = g_input.mousePosition;
    if (p.x < rect[0]) p.x = rect[0];
    // The far edges are inclusive: x 10 with width 100 allows 110.
    if (p.x > rect[0] + rect[2]) p.x = rect[0] + rect[2];
    if (p.y < rect[1]) p.y = rect[1];
    if (p.y > rect[1] + rect[3]) p.y = rect[1] + rect[3];
}

// The current position is not clamped at once; the new rectangle takes effect at the next
// SetMousePosition.
void SetMouseClampRect(const float rect[4]) {
    for (int i = 0; i < 4; ++i) g_input.mouseClampRect[i] = rect[i];
}

float GetMouseScale() { return g_input.mouseScale; }
void SetMouseScale(float scale) { g_input.mouseScale = scale; }
bool IsCursorVisible() { return g_input.cursorVisible; }

void SetCursorVisible(bool visible) {
    if (visible == g_input.cursorVisible) return;
    g_input.cursorVisible = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool IsMouseGrabbed() { return g_input.mouseGrabbed; }

void SetMouseGrab(bool grabbed) {
    if (grabbed == g_input.mouseGrabbed) return;
    g_input.mouseGrabbed = grabbed;
    // No pointer acceleration while grabbed: relative motion is used as it comes.
    if (grabbed) setenv("SDL_VIDEO_X11_MOUSEACCEL", "1/1/1", 1);
    SDL_WM_GrabInput(grabbed ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

uint32_t TranslateKey(int sdlKey, bool shift) {
    // Letters lose their case here; only the shift flag added by HandleKey tells 'a' from 'A'.
    if (sdlKey >= 'a' && sdlKey <= 'z') return static_cast<uint32_t>(sdlKey - 'a' + 'A');
    if (shift) {
        switch (sdlKey) {
            case '[':
                return '{';
            case ']':
                return '}';
            case '\\':
                return '|';
            case '\'':
                return '"';
            case ',':
                return '<';
            case '.':
                return '>';
            case '/':
                return '?';
            default:
                break;
        }
    }
    // Other shifted keys keep their base symbol, so shift with '1' is still '1'.
    return static_cast<uint32_t>(sdlKey);
}

bool PostKeyEvent(uint32_t key, bool down) {
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    int symbol = static_cast<int>(key);
    // Undoes TranslateKey for letters: 'A' is queued as 'a' and comes out as 'A' again.
    if (key >= 'A' && key <= 'Z') symbol = static_cast<int>(key - 'A' + 'a');
    event.key.keysym.sym = static_cast<SDLKey>(symbol);
    // No modifier is attached, so a shifted symbol is posted as itself: '{' passes through
    // TranslateKey unchanged.
    event.key.keysym.mod = KMOD_NONE;
    return SDL_PushEvent(&event) == 0;
}

int ChooseGamepadLayout(const char* name, int axes, int buttons, int hats) {
    // strcmp and the log line both need a real string.
    if (name == nullptr) name = "";
    if (strcmp(name, "Microsoft X-Box 360 pad") == 0 || strcmp(name, "GO-Super Gamepad") == 0)
        return kGamepadLayoutXbox;
    if (strcmp(name, "Sony PLAYSTATION(R)3 Controller") == 0) return kGamepadLayoutPS3;
    int axisTriples = axes / 3;
    // Six axes, one hat and eleven buttons give 11 + 4 + 2 = 17, just enough. Nine axes without a
    // hat need fourteen buttons.
    bool enoughInputs = buttons + 4 * hats + axisTriples >= 17;
    // SDL 2 names pads after their model ("Xbox 360 Controller") and reports
    // an XInput-style pad as six axes (triggers on 2 and 5), one hat (the
    // D-pad) and eleven buttons: the Xbox layout exactly.
    bool xboxShaped = axes >= 6 && hats >= 1;
    if (enoughInputs && (axisTriples >= 3 || xboxShaped)) {
        LogMessage("input: unknown controller '%s', trying xbox controller mapping", name);
        return kGamepadLayoutXbox;
    }
    LogMessage("input: unknown controller '%s'; ignoring", name);
    return kGamepadLayoutNone;
}

int GetGamepadSlotCount() { return kGamepadSlots; }
bool IsPrimaryGamepadConnected() { return g_input.gamepads[0].connected != 0; }
bool IsGamepadConnected(int slot) { return IsValidSlot(slot) && g_input.gamepads[slot].connected != 0; }

Gamepad* GetGamepad(int slot) {
    if (!IsValidSlot(slot)) return nullptr;
    // Both conditions count here, whereas IsGamepadConnected does not look at the mask.
    if ((g_input.gamepadEnableMask & (1u << slot)) == 0 || !g_input.gamepads[slot].connected) return nullptr;
    return &g_input.gamepads[slot];
}

uint32_t GetGamepadEnableMask() { return g_input.gamepadEnableMask; }

void SetGamepadEnableMask(uint32_t mask) {
    // Stored before any disconnection, so code reacting to those events already gets null from
    // GetGamepad. Setting a bit opens nothing by itself; that takes a ScanGamepads call.
    g_input.gamepadEnableMask = mask;
    for (int slot = 0; slot < kGamepadSlots; ++slot) {
        Gamepad& pad = g_input.gamepads[slot];
        if ((mask & (1u << slot)) == 0 && pad.connected) DisconnectSlot(pad);
    }
}

int ScanGamepads() {
    int joystickCount = SDL_NumJoysticks();
    // Slot n is only ever paired with SDL's device n, so joysticks past the last slot are not
    // considered.
    int slots = joystickCount < kGamepadSlots ? joystickCount : kGamepadSlots;
    for (int slot = 0; slot < slots; ++slot) {
        Gamepad& pad = g_input.gamepads[slot];
        // Skipping connected slots lets the scan be repeated without opening a joystick twice.
        if ((g_input.gamepadEnableMask & (1u << slot)) == 0 || pad.connected) continue;
        SDL_Joystick* joystick = SDL_JoystickOpen(slot);
        if (joystick == nullptr) continue;
        int axes = SDL_JoystickNumAxes(joystick);
        int buttons = SDL_JoystickNumButtons(joystick);
        int hats = SDL_JoystickNumHats(joystick);
        int layout = ChooseGamepadLayout(SDL_JoystickName(slot), axes, buttons, hats);
        if (layout == kGamepadLayoutNone) {
            // Closed again, so a later scan does not stack up open handles.
            SDL_JoystickClose(joystick);
            continue;
        }
        // Axes past the first four count as buttons: six axes, eleven buttons and one hat give 2 +
        // 11 + 4 = 17.
        int extraAxes = axes - 4 > 0 ? axes - 4 : 0;
        pad.stickCount = axes / 2 < kGamepadStickCount ? axes / 2 : kGamepadStickCount;
        pad.buttonCount = extraAxes + buttons + 4 * hats;
        pad.joystick = joystick;
        // Comes after the fields above, because Connect dispatches its event at once and receivers
        // may look at the gamepad.
        pad.Connect(slot, layout);
    }
    return 0;
}
