#pragma once
// The world-1 boss's states. Each takes its start values at Enter and moves
// the body on the runner's current position; without a runner the body
// holds where it is while the timers run on.

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/clock/StateMachineState.h"

class WatersBoss;

class WatersBossState : public StateMachineState {
public:
    explicit WatersBossState(WatersBoss* boss) : m_boss(boss) {}

    void Exit() override {}
    StateMachineState* Next() override { return nullptr; }

protected:
    WatersBoss* m_boss;
};

// Behind the runner past the three barrels: 7 bars, then the rise.
class WatersIntroState : public WatersBossState {
public:
    explicit WatersIntroState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_total;  // 7 bars
    CountdownTimer m_glide;  // 5 bars
};

// Up and forward to its place ahead of the runner: 1.9 bars, then 1.1 more.
class WatersRiseState : public WatersBossState {
public:
    explicit WatersRiseState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_climb;
    CountdownTimer m_settle;
    float m_fromY = 0.0f;
    float m_toY = 0.0f;
    bool m_eventDone = false;
};

class WatersCruiseState : public WatersBossState {
public:
    explicit WatersCruiseState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
};

// Down (or up) to a launch height in 0.36666667 s.
class WatersDipState : public WatersBossState {
public:
    WatersDipState(WatersBoss* boss, float targetHeight, float startHeight)
        : WatersBossState(boss), m_target(targetHeight), m_start(startHeight) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    float GetTargetHeight() const { return m_target; }

private:
    CountdownTimer m_timer;
    float m_target;
    float m_start;
};

// Back to the surface in one beat.
class WatersSurfaceState : public WatersBossState {
public:
    WatersSurfaceState(WatersBoss* boss, float startHeight) : WatersBossState(boss), m_start(startHeight) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
    float m_start;
};

// The approach to the rail height, then the run along the rail beat's
// velocity; it lasts until a strike.
class WatersRailState : public WatersBossState {
public:
    explicit WatersRailState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_approach;  // half a beat
    CountdownTimer m_run;       // 2 beats
    float m_fromY = 0.0f;
    int32_t m_steps = 0;
};

// Knocked back and returned to its place: 0.2 s, then 1.3 s.
class WatersHitState : public WatersBossState {
public:
    explicit WatersHitState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_knock;
    CountdownTimer m_back;
    float m_fromY = 0.0f;
    float m_lowY = 0.0f;
    float m_fromZ = 0.0f;
};

// Thrown in an arc, sunk, and drifting on with splashes for good.
class WatersDefeatState : public WatersBossState {
public:
    explicit WatersDefeatState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;

private:
    CountdownTimer m_timer;  // 1 bar
    Vector4 m_arc[3];
    Vector4 m_stored;
    Quaternion m_from;
    Quaternion m_to;
    float m_drift = 0.0f;
    int32_t m_steps = 0;
};

// After a restart: leaps up at the runner, and waits while the runner is hit.
class WatersReturnState : public WatersBossState {
public:
    explicit WatersReturnState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
    float m_fromY = 0.0f;
    float m_ahead = 0.0f;
    Quaternion m_from;
};

// After a checkpoint restart: down from above the runner to its place.
class WatersRegroupState : public WatersBossState {
public:
    explicit WatersRegroupState(WatersBoss* boss) : WatersBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;  // 1.5 bars
};
