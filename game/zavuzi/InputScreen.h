#pragma once
// A screen as the input handler sees it: the hooks it hands input events to.
// The screen base class (game/app) derives from this. The hooks that answer
// return true when the screen took the event, so that it does not reach the
// players' input slots; every default takes nothing.

#include "engine/platform/Events.h"

class InputScreen {
public:
    virtual ~InputScreen() = default;

    virtual bool OnMouseButtonDown(const InputEvent&) { return false; }
    virtual bool OnMouseButtonUp(const InputEvent&) { return false; }
    virtual void OnMouseDrag(const InputEvent&) {}
    virtual void OnMouseMove(const InputEvent&) {}
    virtual void OnInputType3(const InputEvent&) {}
    // Key presses and releases, also those made from pointer presses.
    virtual bool OnButtonDown(const InputEvent&) { return false; }
    virtual bool OnButtonUp(const InputEvent&) { return false; }
    virtual bool OnPadButtonDown(const InputEvent&) { return false; }
    virtual bool OnPadButtonUp(const InputEvent&) { return false; }
    // A pointer press, before it is tried as a key.
    virtual bool OnPadStick(const InputEvent&) { return false; }
    // A player's gamepad connected or disconnected.
    virtual void OnPadConnected(const InputEvent&) {}
    virtual void OnPadDisconnected(const InputEvent&) {}
    // keyboard: input switched to the keyboard (false: to a gamepad).
    virtual void OnInputModeChanged(bool) {}
};
