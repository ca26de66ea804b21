#pragma once
// App events (quit, focus) and input events, and the listeners they go to.

#include <cstdint>

#include "engine/math/Vector4.h"

struct PlatformConfig;

enum AppEventType {
    kAppEventQuitRequested = 1,
    kAppEventFocusGained = 2,
    kAppEventFocusLost = 3,
    kAppEventGoingToSleep = 4,
    kAppEventWakingUp = 5,
};

struct AppEvent {
    int32_t type;  // 1..12; only 1..3 are raised on this platform
};

// Implemented by the application object; every handler defaults to nothing.
class AppEventListener {
public:
    virtual ~AppEventListener() = default;
    virtual void OnQuitRequest() {}
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnGoingToSleep() {}
    virtual void OnWakingUp() {}
    virtual void OnAppEvent6() {}
    virtual void OnAppEvent7() {}
    virtual void OnAppEvent8() {}
    virtual void OnAppEvent9() {}
    virtual void OnAppEvent10(const AppEvent&) {}
    virtual void OnAppEvent11(const AppEvent&) {}
    virtual void OnAppEvent12(const AppEvent&) {}
};

enum InputEventType {
    kInputMouseButtonDown = 1,
    kInputMouseButtonUp = 2,
    kInputMouseDrag = 4,
    kInputMouseMove = 5,
    kInputKeyDown = 7,
    kInputKeyUp = 8,
    kInputGamepadConnected = 9,
    kInputGamepadDisconnected = 10,
    kInputGamepadButtonDown = 11,
    kInputGamepadButtonUp = 12,
};

// Modifier flags of mouse events and key codes.
constexpr uint32_t kModifierShift = 0x20000;
constexpr uint32_t kModifierControl = 0x40000;
constexpr uint32_t kModifierAlt = 0x80000;

// Built on the stack by the input code; valid only during the dispatch.
struct InputEvent {
    int32_t type;  // 1..16
    // Mouse events (1, 2, 4, 5): 0 left, 1 right, 2 middle, 4 wheel up,
    // 5 wheel down, 0 in motion. Gamepad events (11, 12): the virtual button;
    // -1 in connect and disconnect (9, 10).
    int32_t button;
    Vector4 position;  // after the event (x, y)
    Vector4 delta;     // motion of this event (x, y); zero in button events
    uint32_t modifiers;
    // Key events (7, 8): character code or key symbol | modifier flags.
    uint32_t key;
    // Gamepad events (9..12): the gamepad's id.
    int32_t gamepad;
};

// Implemented by the game's input handler. Results are ignored by the dispatcher.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual bool OnMouseButtonDown(const InputEvent&) { return false; }
    virtual bool OnMouseButtonUp(const InputEvent&) { return false; }
    virtual bool OnInputEvent3(const InputEvent&) { return false; }
    virtual bool OnMouseDrag(const InputEvent&) { return false; }
    virtual bool OnMouseMove(const InputEvent&) { return false; }
    virtual bool OnInputEvent6(const InputEvent&) { return false; }
    virtual bool OnKeyDown(const InputEvent&) { return false; }
    virtual bool OnKeyUp(const InputEvent&) { return false; }
    virtual bool OnGamepadConnected(const InputEvent&) { return false; }
    virtual bool OnGamepadDisconnected(const InputEvent&) { return false; }
    virtual bool OnGamepadButtonDown(const InputEvent&) { return false; }
    virtual bool OnGamepadButtonUp(const InputEvent&) { return false; }
    virtual bool OnInputEvent13(const InputEvent&) { return false; }
    virtual bool OnInputEvent14(const InputEvent&) { return false; }
    virtual bool OnInputEvent15(const InputEvent&) { return false; }
    virtual bool OnInputEvent16(const InputEvent&) { return false; }
};

// App listener from the record, input listener cleared, screensaver thread started.
void InitEvents(const PlatformConfig& config);
// Stops the screensaver thread and clears both listeners.
void ShutdownEvents();
// Takes at most 32 focus, quit and resize events from SDL's queue.
void PumpEvents();
void PumpWindowEvents();
// Null drops input events.
void SetInputListener(InputListener* listener);
InputListener* GetInputListener();
void SetAppEventListener(AppEventListener* listener);
// Nothing without a listener or for a type outside 1..12.
void DispatchAppEvent(const AppEvent& event);
// Nothing without a listener or for a type outside 1..16.
void DispatchInputEvent(const InputEvent& event);
