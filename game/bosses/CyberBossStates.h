#pragma once
// The world-3 boss's states. Each takes its timers from the game beat clock
// at Enter; the runner is read again on every step that uses it (without
// one the machine holds where it is while the timers run on).

#include "engine/core/CountdownTimer.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/clock/StateMachineState.h"

class CyberBoss;

class CyberBossState : public StateMachineState {
public:
    explicit CyberBossState(CyberBoss* boss) : m_boss(boss) {}

    void Exit() override {}
    StateMachineState* Next() override { return nullptr; }

protected:
    CyberBoss* m_boss;
};

// Silent, the tube effect on, for 7 bars at the level's x 38.5.
class CyberBossIntroState : public CyberBossState {
public:
    explicit CyberBossIntroState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
};

// 2 bars at x 38.5 while the loop fades in and the first pattern group is
// prepared; then home, keeping pace.
class CyberBossEntryState : public CyberBossState {
public:
    explicit CyberBossEntryState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
};

// Keeping pace at home.
class CyberBossFollowState : public CyberBossState {
public:
    explicit CyberBossFollowState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
};

// A burst of 0.375 s, keeping pace.
class CyberBossFireState : public CyberBossState {
public:
    explicit CyberBossFireState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
};

// Staggered back for 0.375 s, then catching up until home again.
class CyberBossHitState : public CyberBossState {
public:
    explicit CyberBossHitState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
};

// Slowing to a stop over two beats; for good.
class CyberBossDefeatState : public CyberBossState {
public:
    explicit CyberBossDefeatState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;

private:
    CountdownTimer m_timer;
};

// After a bonk: 2 beats still, then a glide that ends on the second bar
// line ahead, to 32 + 6.5 past the checkpoint (or the level start); it
// waits while the runner is hit.
class CyberBossRestartState : public CyberBossState {
public:
    explicit CyberBossRestartState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

    const CountdownTimer& GetLeadIn() const { return m_leadIn; }
    const CountdownTimer& GetGlide() const { return m_glide; }
    const Vector4& GetTarget() const { return m_target; }

private:
    CountdownTimer m_leadIn;
    CountdownTimer m_glide;
    Vector4 m_start;
    Vector4 m_target;
};

// After a checkpoint restart: still, 38.5 ahead of the runner for 2 bars,
// then home.
class CyberBossReturnState : public CyberBossState {
public:
    explicit CyberBossReturnState(CyberBoss* boss) : CyberBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
};

// The time from now to the second bar line ahead on the game beat clock:
// the time to the next bar line plus one bar, plus another bar while that
// is still under a bar.
float CyberBossTimeToSecondBar();
