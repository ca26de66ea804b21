#pragma once
// The Sky boss's states. Each is made with new by the boss or by the state
// before it and deleted by the boss's state machine; the positions are world
// coordinates of the level, the runner is read again on every step that
// uses it (a step without one leaves the body where it is).

#include "engine/core/CountdownTimer.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Spline.h"
#include "engine/math/Vector4.h"
#include "game/bosses/BossServices.h"
#include "game/bosses/SkyBoss.h"
#include "game/zavuzi/clock/StateMachine.h"

class SkyBossState : public StateMachineState {
public:
    explicit SkyBossState(SkyBoss* boss) : m_boss(boss) {}

protected:
    // stateId, then the matching animation.
    void Become(int stateId) {
        m_boss->SetStateId(stateId);
        m_boss->SelectAnimation();
    }
    bool FindRunner(BossRunner* runner) const { return m_boss->GetRunner(runner); }
    // position += velocity x dt; the plane follows the body (w too with copyW).
    void Fly(float dt, bool copyW);

    SkyBoss* m_boss;
};

// The flight in along the scripted path: five bars from the first step, the
// body still for the first 1.5 s.
class SkyIntroState : public SkyBossState {
public:
    explicit SkyIntroState(SkyBoss* boss);
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

    // The path the body follows and the up direction along it, in bars.
    const PathSpline& GetPath() const { return m_path; }
    const PathSpline& GetUpPath() const { return m_up; }

private:
    PathSpline m_path;
    PathSpline m_up;
    float m_t = 0.0f;
    CountdownTimer m_countdown;
    int m_steps = 0;
};

// From 21 to 14 units behind the runner at the cruising height.
class SkyApproachState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_countdown;
};

// Trailing the runner at the run speed until a beat asks for something.
class SkyCruiseState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override { Fly(dt, false); }
    StateMachineState* Next() override { return m_boss->ChooseNextAction(); }
    void Exit() override {}
};

// A shot is on its way: waits for it.
class SkyShotReadyState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override { Fly(dt, false); }
    StateMachineState* Next() override { return m_boss->ChooseNextAction(); }
    void Exit() override {}
};

// The shot into its lane, 0.375 s.
class SkyShotState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override {}

private:
    CountdownTimer m_countdown;
};

// Along the fireball's path; a strike target reached is a hit.
class SkyDiveState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override { m_boss->diveRequested = false; }
};

// Struck: a tilt in place, then the glide back to the trailing place.
class SkyHitState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    Quaternion m_keptRotation;
    Quaternion m_keptPlaneRotation;
    Vector4 m_glideStart;
    Vector4 m_glideEnd;
    CountdownTimer m_tilt;
    CountdownTimer m_glide;
    int m_steps = 0;
    bool m_gliding = false;
};

// After a restart: a swoop past the runner and away, timed to the bar
// line, until the runner runs again.
class SkyReturnState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_beat;
    CountdownTimer m_away;
    float m_distance = 0.0f;  // runner x - body x at the start
};

// The villain falls off and bounces; the empty plane flies off. For good.
class SkyDefeatState : public SkyBossState {
public:
    using SkyBossState::SkyBossState;
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override { return nullptr; }
    void Exit() override {}

private:
    CountdownTimer m_countdown;
    bool m_landed = false;
    float m_spin = 0.0f;
    Vector4 m_velocity;
    Vector4 m_planeVelocity;
    Quaternion m_planeTurn;
};

// The beat clock's seconds per beat and per bar (160 BPM's without a clock).
float SkyBossSecondsPerBeat();
float SkyBossSecondsPerBar();
