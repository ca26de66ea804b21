#pragma once
// The villain's states on the world-3 boss. Places are relative to the
// machine unless a state says it moves the rider in world space (then it
// takes the machine's position off again each step).

#include "engine/core/CountdownTimer.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/clock/StateMachineState.h"

class CyberBossRider;

enum CyberBossRiderStateId : int {
    kRiderIntro = 0,
    kRiderDropIn = 1,
    kRiderSeated = 4,  // also hidden between the intro's fly-bys
    kRiderPath = 5,
    kRiderHit = 6,
    kRiderDefeated = 7,
};

class CyberBossRiderState : public StateMachineState {
public:
    explicit CyberBossRiderState(CyberBossRider* rider) : m_rider(rider) {}

    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
    void Exit() override {}

protected:
    // stateId, then its set.
    void Become(int stateId);

    CyberBossRider* m_rider;
};

// Two fly-bys past the camera in the first 7 bars: a straight one from 2.5
// bars for 2 bars, a curved one from 5.5 bars for 1 bar; hidden far behind
// the machine otherwise.
class CyberBossRiderIntroState : public CyberBossRiderState {
public:
    explicit CyberBossRiderIntroState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_wait;
    CountdownTimer m_secondFlight;
    CountdownTimer m_flight;
    CountdownTimer m_state;
    bool m_firstDone = false;
    bool m_secondDone = false;
};

// Down onto the seat from above the track; the seat takes over at the
// first decision, so the drop is never seen.
class CyberBossRiderDropInState : public CyberBossRiderState {
public:
    explicit CyberBossRiderDropInState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_wait;
    CountdownTimer m_drop;
    Vector4 m_start;
};

// On the seat: a path picked, then a hit, then the defeat, in that order.
class CyberBossRiderSeatedState : public CyberBossRiderState {
public:
    explicit CyberBossRiderSeatedState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    StateMachineState* Next() override;
};

// One of the four paths from the seat back to it in exactly four bars.
class CyberBossRiderPathState : public CyberBossRiderState {
public:
    explicit CyberBossRiderPathState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
    float m_bar = 0.0f;
    float m_t1 = 0.0f;  // along the position path
    float m_t2 = 0.0f;  // along the yaw curve
};

// A flinch at the hit seat.
class CyberBossRiderHitState : public CyberBossRiderState {
public:
    explicit CyberBossRiderHitState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
};

// Flung off over a beat where the machine was at the defeat; for good.
class CyberBossRiderDefeatState : public CyberBossRiderState {
public:
    explicit CyberBossRiderDefeatState(CyberBossRider* rider) : CyberBossRiderState(rider) {}
    bool Enter() override;
    void Update(float dt) override;

private:
    CountdownTimer m_timer;
    Vector4 m_start;
    Vector4 m_anchor;
    Quaternion m_from;
    Quaternion m_to;
};

// Rotation by angle (radians) about the y axis.
Quaternion CyberRiderYaw(float angle);
// The cubic Bezier point of p0..p3 at t (de Casteljau; w 0).
Vector4 CyberRiderBezier(const Vector4& p0, const Vector4& p1, const Vector4& p2, const Vector4& p3, float t);
