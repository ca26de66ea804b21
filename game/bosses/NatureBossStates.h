#pragma once
// The world-2 boss's states. Home is 16 ahead of the runner at the track
// height; without a runner the body holds where it is while the timers run
// on. Frame counters count Update calls from 0 (60 a second).

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/clock/StateMachineState.h"

class NatureBoss;

class NatureBossState : public StateMachineState {
public:
    explicit NatureBossState(NatureBoss* boss) : m_boss(boss) {}

    void Exit() override {}
    StateMachineState* Next() override { return nullptr; }

protected:
    NatureBoss* m_boss;
};

// Across the far background from frame 290, at double animation speed;
// 7 bars, then the rise.
class NatureBossIntroState : public NatureBossState {
public:
    explicit NatureBossIntroState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_crossing;  // 3.22 bars
    CountdownTimer m_intro;     // 7 bars
    int32_t m_frame = 0;
};

// Below the ground 48 ahead for 383 frames, then up at home with a slam;
// 5 bars in all.
class NatureBossRiseState : public NatureBossState {
public:
    explicit NatureBossRiseState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
    int32_t m_frame = 0;
};

// After a restart past the first hit: down from 16 above home with a slam
// at frame 68; one bar.
class NatureBossDropState : public NatureBossState {
public:
    explicit NatureBossDropState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_timer;
    int32_t m_frame = 0;
};

// After a bonk: a hop up and back, then a wait while the runner is hit.
class NatureBossRestartState : public NatureBossState {
public:
    explicit NatureBossRestartState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
};

// Keeping pace at home until a cue.
class NatureBossFollowState : public NatureBossState {
public:
    explicit NatureBossFollowState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
};

// A move of one beat while keeping pace: the attack (id 7) or the throw (id 8).
class NatureBossMoveState : public NatureBossState {
public:
    NatureBossMoveState(NatureBoss* boss, int stateId) : NatureBossState(boss), m_stateId(stateId) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
    int m_stateId;
};

class NatureBossAttackState : public NatureBossMoveState {
public:
    explicit NatureBossAttackState(NatureBoss* boss);
};

class NatureBossThrowState : public NatureBossMoveState {
public:
    explicit NatureBossThrowState(NatureBoss* boss);
};

// Aims, then stands still firing until the shot is struck back.
class NatureBossShootState : public NatureBossState {
public:
    explicit NatureBossShootState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

private:
    CountdownTimer m_aim;
    int32_t m_frame = 0;
};

// Thrown ahead by a hit, back to home as it closes in.
class NatureBossRecoilState : public NatureBossState {
public:
    explicit NatureBossRecoilState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;
    float GetCloseness() const { return m_closeness; }

private:
    float m_closeness = 1.0f;
    int32_t m_frame = 0;
};

// Up and forward, spinning, then falling under the settle velocity for good.
class NatureBossDefeatState : public NatureBossState {
public:
    explicit NatureBossDefeatState(NatureBoss* boss) : NatureBossState(boss) {}
    bool Enter() override;
    void Update(float dt) override;

private:
    CountdownTimer m_fall;  // 1 bar
    Vector4 m_launch;
    Vector4 m_settle;
    float m_spin = 0.0f;
};
