/*
 * Runs a chain of heap-allocated states, one current and at most one pending. Step carries out the
 * switch chosen by the previous step, then updates the current state and asks it for a successor.
 * Stop called from inside a state only sets the finished flag, and the machine ends the states
 * once that call has returned.
 */
#include "game/zavuzi/clock/StateMachine.h"

#include <cassert>

StateMachine::~StateMachine() { DeleteStates(); }

void StateMachine::Step(float dt) {
    if (m_finished) {
        // Reached when the first state's Enter called Stop yet returned true: Start leaves that
        // state in place, so its Exit comes here.
        if (m_current != nullptr) EndStates();
        return;
    }
    m_busy = true;
    if (m_pending != nullptr) {
        m_current->Exit();
        m_pending->m_owner = this;
        if (!m_pending->Enter()) {
            DeleteStates();
            m_finished = true;
            m_busy = false;
            return;
        }
        // The old state outlives its successor's Enter; GetCurrent still returns it until here.
        delete m_current;
        m_current = m_pending;
        m_pending = nullptr;
    }
    if (m_current != nullptr) {
        m_current->Update(dt);
        m_pending = m_current->Next();
    }
    m_busy = false;
    // A state stopped its machine: end it now, the successor never entered.
    if (m_finished && m_current != nullptr) EndStates();
}

void StateMachine::Start(StateMachineState* first) {
    assert(!m_busy && "a machine is not restarted from its own states");
    assert(first != nullptr);
    DeleteStates();
    m_finished = false;
    m_current = first;
    if (first == nullptr) {
        m_finished = true;
        return;
    }
    first->m_owner = this;
    m_busy = true;
    bool entered = first->Enter();
    m_busy = false;
    if (!entered) {
        delete first;
        m_current = nullptr;
        m_finished = true;
    }
}

void StateMachine::Stop() {
    m_finished = true;
    if (m_busy) return;
    if (m_current != nullptr) EndStates();
}

void StateMachine::EndStates() {
    // Keeps a Stop made by Exit from starting a second EndStates.
    m_busy = true;
    m_current->Exit();
    m_busy = false;
    DeleteStates();
}

void StateMachine::DeleteStates() {
    delete m_current;
    delete m_pending;
    m_current = nullptr;
    m_pending = nullptr;
}
