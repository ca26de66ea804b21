#pragma once
// The camera states of single events of a run: BonkPause holds the picture
// still after the runner ran into something, Checkpoint shows a checkpoint
// for some beats, End brings the camera to rest when the run is over, and
// CannonAim and CannonShot frame the end-of-level cannon, first while the
// runner sits in it, then while it flies.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/CameraState.h"

class BeatFace;

class BonkPauseCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 13; the Bonk preset goes into CurrentCameraSettings but is not
    // applied, so the lens keeps its settings and the next state to load
    // only part of a preset finds the Bonk values; holds the lens's x and y.
    bool Enter() override;
    // Snaps x and y to where they were at entry; depth is the lens's.
    void Update(float dt) override;
    // Only the shared rules.
    StateMachineState* Next() override { return ChooseNext(); }
    CameraState* Clone() const override { return nullptr; }

private:
    float m_holdX = 0.0f;
    float m_holdY = 0.0f;
};

class CheckpointCameraState : public CameraState {
public:
    // Takes over one reference on checkpoint (not null), given back in Exit.
    CheckpointCameraState(GameCamera* camera, Player* player, BeatFace* checkpoint)
        : CameraState(camera, player), m_checkpoint(checkpoint) {}

    // Id 14 and the CheckPt preset; the timer runs "zCamera - CheckPt -
    // Duration" beats; the runner's height is the reference.
    bool Enter() override;
    // x snapped to the runner; y the reference height, held while the runner
    // rises in a jump; z the runner's. Then the timer runs dt on.
    void Update(float dt) override;
    // Run once the timer has run out; the shared rules are not asked.
    StateMachineState* Next() override;
    // Gives the checkpoint's reference back.
    void Exit() override;
    // With a reference of its own on the same checkpoint.
    CameraState* Clone() const override;

    BeatFace* GetCheckpoint() const { return m_checkpoint; }

private:
    CountdownTimer m_timer;
    BeatFace* m_checkpoint;
    float m_referenceHeight = 0.0f;
};

class EndCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 11, the End preset with the overrides cleared; the rest timer runs
    // 0.75 s.
    bool Enter() override;
    // While the rest timer runs the target slides from the runner onto the
    // lens's own position, so the camera coasts to a stop; then nothing.
    void Update(float dt) override;
    // Final until the camera starts again.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return new EndCameraState(GetGameCamera(), GetPlayer()); }

    const CountdownTimer& GetRestTimer() const { return m_restTimer; }

private:
    CountdownTimer m_restTimer;
};

class CannonAimCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 15, the CannonAim preset with the overrides cleared; takes the
    // lens's lead over the runner as the catch-up offset.
    bool Enter() override;
    // Nothing while the cannon has reached its target or missed (stages 5
    // and 6). Otherwise x: the runner plus the offset shrinking to 0 over
    // 0.375 s; y and z target the runner.
    void Update(float dt) override;
    // CannonShot once the runner is shot and has not missed; the shared
    // rules are not asked.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }

    float GetCatchUpOffset() const { return m_catchUpOffset; }
    const CountdownTimer& GetCatchUpTimer() const { return m_catchUpTimer; }

private:
    float m_catchUpOffset = 0.0f;
    CountdownTimer m_catchUpTimer;
};

class CannonShotCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 16, the CannonShot preset with the overrides cleared.
    bool Enter() override;
    // Every axis placed exactly on the flying runner.
    void Update(float dt) override;
    // Final until the camera starts again.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return nullptr; }
};
