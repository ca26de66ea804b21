/*
 * Drives the lens through bonks, checkpoints, the end of a run and the cannon. On entry a state
 * loads its tuning preset into the shared settings and gives the camera its id; all but the bonk
 * pause then apply the preset, which has to be loaded by then. Update steers the lens either by
 * snapping an axis, which places it at once, or by setting a target for it to approach. Checkpoint
 * hands over to running and cannon aim to cannon shot, while the end and shot states name no
 * successor.
 */
#include "game/zavuzi/EventCameraStates.h"

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"

namespace {
// Seconds over which the end camera comes to rest.
constexpr float kEndRestSeconds = 0.75f;
// Seconds over which the cannon camera brings the runner back to its place.
constexpr float kCannonCatchUpSeconds = 0.375f;
// Cannon stages: the shot has reached its target, or missed it.
constexpr int kCannonStageTargetReached = 5;
constexpr int kCannonStageMissed = 6;
}  // namespace

// ---- BonkPause ----

bool BonkPauseCameraState::Enter() {
    // Loaded for whoever reads the shared record next; the lens keeps its own.
    LoadPreset(Tuning::ZCameraBonk);
    GetGameCamera()->SetStateId(kCameraStateBonkPause);
    const Vector4 c = GetGameCamera()->GetLens()->GetPosition();
    m_holdX = c.x;
    m_holdY = c.y;
    return true;
}

// Both axes come from the position read at entry, not from the runner, who may still be moving.
void BonkPauseCameraState::Update(float) {
    CameraView* lens = GetGameCamera()->GetLens();
    lens->SnapX(m_holdX);
    lens->SnapY(m_holdY);
}

// ---- Checkpoint ----

bool CheckpointCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateCheckpoint);
    LoadPreset(Tuning::ZCameraCheckPt.preset);
    Apply();
    // 60 / BPM is the length of a beat in seconds, so a duration of 4 beats at 120 BPM lasts 2 s.
    // The tempo must not be 0.
    m_timer.Start(60.0f * Tuning::ZCameraCheckPt.duration / Tuning::TimingLevelBpm);
    m_referenceHeight = GetPlayer()->GetPosition().y;
    return true;
}

void CheckpointCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    // A jump up is not followed; the way down is.
    const bool rising = p.y > m_referenceHeight && player->GetMoveState() == kMoveJumping;
    // In a jump from height 2 up to 3 the reference stays at 2; it follows again once the runner
    // is back at 2 or leaves the jumping state.
    if (!rising) m_referenceHeight = p.y;
    lens->SnapX(p.x);
    lens->SetTargetY(m_referenceHeight);
    lens->SetTargetZ(p.z);
    m_timer.Update(dt);
}

StateMachineState* CheckpointCameraState::Next() {
    if (m_timer.GetRemaining() > 0.0f) return nullptr;
    return new RunCameraState(GetGameCamera(), GetPlayer());
}

void CheckpointCameraState::Exit() {
    if (m_checkpoint != nullptr) m_checkpoint->DropReference();
    // Cleared so that a second Exit cannot drop the same reference twice.
    m_checkpoint = nullptr;
}

CameraState* CheckpointCameraState::Clone() const {
    // The constructor takes over a reference without adding one, so it is added here first; the
    // clone's own Exit gives it back. Timer and reference height are not copied, as Enter sets
    // them.
    if (m_checkpoint != nullptr) m_checkpoint->AddReference();
    return new CheckpointCameraState(GetGameCamera(), GetPlayer(), m_checkpoint);
}

// ---- End ----

bool EndCameraState::Enter() {
    LoadPreset(Tuning::ZCameraEnd);
    ClearCameraOverrides();
    Apply();
    GetGameCamera()->SetStateId(kCameraStateEnd);
    m_restTimer.Start(kEndRestSeconds);
    return true;
}

void EndCameraState::Update(float dt) {
    m_restTimer.Update(dt);
    // Tested after the timer has advanced, so the update that ends the rest sets no new target and
    // the lens keeps the last one.
    if (m_restTimer.GetRemaining() <= 0.0f) return;
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 c = lens->GetPosition();
    const b2Vec2 runner = GetPlayer()->GetPosition2D();
    const float f = m_restTimer.GetProgress();
    // The weight shifts from the runner to the lens itself, so the pull fades out: at half
    // progress, a lens at x 6 and a runner at x 10 give a target of 8. Depth is the lens's own
    // throughout.
    lens->SetTarget(Vector4(f * c.x + (1.0f - f) * runner.x, f * c.y + (1.0f - f) * runner.y, c.z, 0.0f), 0.0f);
}

// ---- CannonAim ----

bool CannonAimCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    // Measured from where the lens stands at entry, so that x does not jump: a lens at 12 and a
    // runner at 10 give an offset of 2, and with half the catch-up time left the lens is placed 1
    // ahead of the runner.
    m_catchUpOffset = camera->GetLens()->GetPosition().x - GetPlayer()->GetPosition().x;
    m_catchUpTimer.SetDuration(kCannonCatchUpSeconds);
    m_catchUpTimer.Restart();
    LoadPreset(Tuning::ZCameraCannonAim);
    ClearCameraOverrides();
    Apply();
    camera->SetStateId(kCameraStateCannonAim);
    return true;
}

void CannonAimCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    const int stage = player->GetCannonStage();
    // The lens keeps the targets it had once the shot is decided.
    if (stage == kCannonStageTargetReached || stage == kCannonStageMissed) return;
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    if (m_catchUpTimer.GetRemaining() > 0.0f) {
        m_catchUpTimer.Update(dt);
        lens->SnapX(p.x + m_catchUpOffset * m_catchUpTimer.GetRemaining() / m_catchUpTimer.GetDuration());
    } else {
        lens->SnapX(p.x);
    }
    lens->SetTargetY(p.y);
    lens->SetTargetZ(p.z);
}

StateMachineState* CannonAimCameraState::Next() {
    const Player* player = GetPlayer();
    // A missed shot keeps the aiming camera.
    if (player->GetMoveState() == kMoveCannonShot && player->GetCannonStage() != kCannonStageMissed &&
        GetGameCamera()->GetStateId() != kCameraStateCannonShot) {
        // Only a miss blocks the switch; a shot that has already reached its target still gets the
        // shot camera.
        return new CannonShotCameraState(GetGameCamera(), GetPlayer());
    }
    return nullptr;
}

// ---- CannonShot ----

bool CannonShotCameraState::Enter() {
    LoadPreset(Tuning::ZCameraCannonShot);
    ClearCameraOverrides();
    Apply();
    GetGameCamera()->SetStateId(kCameraStateCannonShot);
    return true;
}

// Snaps height and depth as well, where the aiming camera only sets targets for them, so the lens
// does not trail the flight.
void CannonShotCameraState::Update(float) { GetGameCamera()->GetLens()->Snap(GetPlayer()->GetPosition(), 0.0f); }
