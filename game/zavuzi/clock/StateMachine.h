#pragma once
// Drives one behaviour's states: each step the current state updates and
// names its successor, and the switch happens at the start of the next step,
// so the old state's Exit and the new one's Enter run before the new one's
// first Update. Main thread only.
//
// Empty (no state) -> running (Start) -> finished (a refused Enter, Stop);
// Start leaves any of them for running again.

#include "game/zavuzi/clock/StateMachineState.h"

class StateMachine {
public:
    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    // Deletes the current and pending states without their Exit.
    ~StateMachine();

    // One step of dt seconds: a pending switch (Exit, Enter), then the
    // current state's Update and Next. Nothing on an empty or finished machine.
    void Step(float dt);
    // Takes first (heap-allocated), deletes whatever the machine held without
    // Exit and enters first; a refused Enter finishes the machine. Call from
    // outside the machine's own states.
    void Start(StateMachineState* first);
    // Finishes the machine: the current state's Exit, then both states are
    // deleted, the pending one unentered. From inside one of the machine's
    // states this takes effect at the end of the running step.
    void Stop();

    StateMachineState* GetCurrent() const { return m_current; }
    StateMachineState* GetPending() const { return m_pending; }
    bool IsFinished() const { return m_finished; }

private:
    // Current's Exit, then both states deleted.
    void EndStates();
    void DeleteStates();

    StateMachineState* m_current = nullptr;  // owned
    StateMachineState* m_pending = nullptr;  // owned; only ever set while current is
    bool m_finished = false;
    // Inside a state's operation: a Stop there must not delete the caller.
    bool m_busy = false;
};
