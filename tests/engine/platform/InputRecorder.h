/*
 * Collects dispatched input events in a list that tests compare with what they expect.
 * Construction registers the object as the input listener and destruction clears the listener,
 * without restoring an earlier one. The callbacks all pass their event to Record, the one point a
 * subclass overrides to act during dispatch.
 */
#pragma once
// Records every InputEvent dispatched while it is the input listener.

#include <utility>
#include <vector>

#include "engine/platform/Events.h"

class InputRecorder : public InputListener {
public:
    // The event list already exists when the body runs, so an event may arrive at once.
    InputRecorder() { SetInputListener(this); }
    // The listener is cleared while the list is still alive, since members are destroyed after
    // this body.
    ~InputRecorder() override { SetInputListener(nullptr); }

    std::vector<InputEvent> events;

    // (type, button) of each recorded gamepad event, for compact expectations.
    std::vector<std::pair<int, int>> GamepadEvents() const {
        std::vector<std::pair<int, int>> pairs;
        for (const InputEvent& event : events)
            if (event.type >= kInputGamepadConnected && event.type <= kInputGamepadButtonUp)
                pairs.emplace_back(event.type, event.button);
        return pairs;
    }

    // Which callback ran is not kept; tests tell events apart by their type field alone.
    bool OnMouseButtonDown(const InputEvent& e) override { return Record(e); }
    bool OnMouseButtonUp(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent3(const InputEvent& e) override { return Record(e); }
    bool OnMouseDrag(const InputEvent& e) override { return Record(e); }
    bool OnMouseMove(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent6(const InputEvent& e) override { return Record(e); }
    bool OnKeyDown(const InputEvent& e) override { return Record(e); }
    bool OnKeyUp(const InputEvent& e) override { return Record(e); }
    bool OnGamepadConnected(const InputEvent& e) override { return Record(e); }
    bool OnGamepadDisconnected(const InputEvent& e) override { return Record(e); }
    bool OnGamepadButtonDown(const InputEvent& e) override { return Record(e); }
    bool OnGamepadButtonUp(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent13(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent14(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent15(const InputEvent& e) override { return Record(e); }
    bool OnInputEvent16(const InputEvent& e) override { return Record(e); }

protected:
    // Stores a copy, so entries outlast the dispatch, and returns true for whatever arrives.
    virtual bool Record(const InputEvent& event) {
        events.push_back(event);
        return true;
    }
};
