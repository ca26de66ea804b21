#pragma once
// The world-4 boss's states. Each places the body relative to the runner's
// current x; without a runner the body holds where it is while the timers
// and step counters run on. A step counter counts the state's Updates from
// 0 (the first runs in the step of Enter).

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/clock/StateMachineState.h"

class GearsBoss;

class GearsBossState : public StateMachineState {
public:
    explicit GearsBossState(GearsBoss* boss) : m_boss(boss) {}

protected:
    GearsBoss* m_boss;
};

// Upside down below the runner, keeping pace, then left behind and flipped.
class GearsBossIntroState : public GearsBossState {
public:
    explicit GearsBossIntroState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_total;  // 7 bars
    CountdownTimer m_hold;   // 2.5 bars
    CountdownTimer m_flip;   // 3 bars
};

// Above the screen, the landing ahead of the runner, the turn behind it and
// the eased approach to the chase distance.
class GearsBossArrivalState : public GearsBossState {
public:
    explicit GearsBossArrivalState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_total;     // 4 bars
    CountdownTimer m_approach;  // 1.5 bars
    int32_t m_step = 0;
};

// Behind the runner at the level speed; hands over to a hit or a shot.
class GearsBossChaseState : public GearsBossState {
public:
    explicit GearsBossChaseState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override {}

private:
    CountdownTimer m_ease;  // 22/60 s, never restarted
};

class GearsBossShootState : public GearsBossState {
public:
    explicit GearsBossShootState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;  // 22/60 s
};

// Stopped where it was hit, back in 12 behind and closing to the chase distance.
class GearsBossHitState : public GearsBossState {
public:
    explicit GearsBossHitState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_total;     // 3 s
    CountdownTimer m_approach;  // 1 s
    int32_t m_step = 0;
};

// Fallen where it was; never ends.
class GearsBossDefeatedState : public GearsBossState {
public:
    explicit GearsBossDefeatedState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
    void Exit() override {}
};

// After a bonk: backs away and rises out of view while the runner is hit.
class GearsBossRestartState : public GearsBossState {
public:
    explicit GearsBossRestartState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;  // 0.375 s
    int32_t m_step = 0;
};

// Drops in 12 behind the runner and closes to the chase distance.
class GearsBossReturnState : public GearsBossState {
public:
    explicit GearsBossReturnState(GearsBoss* boss) : GearsBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_total;     // 1.5 bars
    CountdownTimer m_approach;  // 1 bar
    CountdownTimer m_drop;      // 8/60 s
    int32_t m_step = 0;
};
