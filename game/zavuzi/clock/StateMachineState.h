#pragma once
// The base of every state a StateMachine runs. States are heap objects; the
// machine owns and deletes them.

class StateMachine;

class StateMachineState {
public:
    virtual ~StateMachineState() = default;

    // Once, when the state becomes current; false refuses it and ends the machine.
    virtual bool Enter() { return true; }
    // Once per step while current; dt is the owner's step time in seconds.
    virtual void Update(float dt) = 0;
    // Right after each Update: a new successor (the machine takes it; the
    // switch happens at the start of the next step) or null to stay.
    virtual StateMachineState* Next() = 0;
    // Once, when the state stops being current through a switch or a Stop.
    // Not called when the machine is restarted or destroyed.
    virtual void Exit() {}

    // The machine running the state; null until it is about to be entered.
    StateMachine* GetOwner() const { return m_owner; }

private:
    friend class StateMachine;
    StateMachine* m_owner = nullptr;
};
