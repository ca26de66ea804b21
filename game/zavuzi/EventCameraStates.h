#pragma once
// The camera states of single events of a run: the bonk pause, a
// checkpoint, the end of the run and the end-of-level cannon. For now they
// take their id and follow their hand-overs; the lens stays where they found it.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/CameraState.h"

class BeatInstance;

class BonkPauseCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // Only the shared rules.
    StateMachineState* Next() override { return ChooseNext(); }
    CameraState* Clone() const override { return nullptr; }
};

class CheckpointCameraState : public CameraState {
public:
    // Takes over one reference on checkpoint (not null), given back in Exit.
    CheckpointCameraState(GameCamera* camera, Player* player, BeatInstance* checkpoint)
        : CameraState(camera, player), m_checkpoint(checkpoint) {}

    // Id 14; the timer runs "zCamera - CheckPt - Duration" beats.
    bool Enter() override;
    void Update(float dt) override { m_timer.Update(dt); }
    // Run once the timer has run out; the shared rules are not asked.
    StateMachineState* Next() override;
    // Gives the checkpoint's reference back.
    void Exit() override;
    // With a reference of its own on the same checkpoint.
    CameraState* Clone() const override;

    BeatInstance* GetCheckpoint() const { return m_checkpoint; }

private:
    BeatInstance* m_checkpoint;
    CountdownTimer m_timer;
};

class EndCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // Final until the camera starts again.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return new EndCameraState(GetGameCamera(), GetPlayer()); }
};

class CannonAimCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // CannonShot once the runner is shot; the shared rules are not asked.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }
};

class CannonShotCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // Final until the camera starts again.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return nullptr; }
};
