#pragma once
// The game's receiver of every platform input event. It decides who sees
// an event: the error popup while it blocks input, otherwise the current
// screen first and, when the screen does not take it, the players' input
// slots as game button bits. It keeps the keyboard-active flag that chooses
// keyboard or controller prompts, gives a newly connected gamepad to
// player 1 when that player has none, and warns when a player's gamepad in
// use disconnects. The screen and the popup are reached through the input
// front (InputFront.h). Stateless; InitPlayerInput creates the one
// instance. Main thread only. The results mean nothing to the dispatcher.

#include "engine/platform/Events.h"

class GameInputHandler : public InputListener {
public:
    bool OnMouseButtonDown(const InputEvent& event) override;
    bool OnMouseButtonUp(const InputEvent& event) override;
    bool OnInputEvent3(const InputEvent& event) override;
    bool OnMouseDrag(const InputEvent& event) override;
    bool OnMouseMove(const InputEvent& event) override;
    // The keyboard always plays as player 1.
    bool OnKeyDown(const InputEvent& event) override;
    bool OnKeyUp(const InputEvent& event) override;
    bool OnGamepadConnected(const InputEvent& event) override;
    // The slot keeps its device, so the same gamepad resumes play when it
    // comes back.
    bool OnGamepadDisconnected(const InputEvent& event) override;
    // A button of a gamepad that belongs to no active player, while another
    // player is active, reaches neither the screen nor the slots.
    bool OnGamepadButtonDown(const InputEvent& event) override;
    bool OnGamepadButtonUp(const InputEvent& event) override;
    // Pointer press and release (types 13 and 15): the screen first, then
    // as the key of the screen region they lie in, for slot 0.
    bool OnInputEvent13(const InputEvent& event) override;
    bool OnInputEvent15(const InputEvent& event) override;
};
