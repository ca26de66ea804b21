/*
 * Moves the lens after the runner in three states, each of which sets its id and preset in Enter,
 * steers the lens in Update and names a successor in Next. Next asks the shared ChooseNext first,
 * so its answer wins over the tests here. Start leads to Run; Run and Jump hand over to each other
 * as the move state enters or leaves the spring jumps, and Run also yields to the loop camera.
 */
#include "game/zavuzi/RunningCameraStates.h"

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/LoopCameraStates.h"
#include "game/zavuzi/Player.h"

namespace {
// Seconds over which a fresh Run camera brings the runner back to its place.
constexpr float kCatchUpSeconds = 0.375f;
// The Jump camera looks this many steps of vertical motion ahead.
constexpr float kJumpLookAheadSteps = 3.0f;
}  // namespace

bool StartCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateStart);
    LoadPreset(Tuning::ZCameraStart);
    Apply();
    return true;
}

void StartCameraState::Update(float) { GetGameCamera()->GetLens()->SetTarget(GetPlayer()->GetPosition(), 0.0f); }

StateMachineState* StartCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->GetMoveState() == kMoveRunning) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool RunCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    camera->SetStateId(kCameraStateRun);
    const Vector4 p = GetPlayer()->GetPosition();
    // Positive when the lens is ahead: lens at 12 and runner at 4 give 8. Update starts from this
    // lead, so the change to snapping x makes no visible jump.
    m_catchUpOffset = camera->GetLens()->GetPosition().x - p.x;
    m_catchUpTimer.SetDuration(kCatchUpSeconds);
    m_catchUpTimer.Restart();
    m_referenceHeight = p.y;
    LoadPreset(Tuning::ZCameraRun);
    Apply();
    return true;
}

void RunCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    const int m = player->GetMoveState();
    // In ordinary jumps the camera follows the runner down but not up.
    if ((m != kMoveJumping && m != kMoveGoombaJumping && m != kMoveBoostAir) || p.y <= m_referenceHeight) {
        // A jump from height 2 up to 5 and down to 1 keeps 2 until the runner is back at 2, then
        // follows it to 1.
        m_referenceHeight = p.y;
    }
    if (m == kMoveCannonInside) {
        // The catch-up timer is not advanced in the cannon, so an unfinished catch-up resumes with
        // the time it had left.
        lens->SetTargetX(p.x);
    } else if (m_catchUpTimer.GetRemaining() > 0.0f) {
        // Read before the timer moves, so this step uses the time left at its start; with an
        // offset of 8, half the duration left gives 4.
        const float remaining = m_catchUpTimer.GetRemaining();
        const float duration = m_catchUpTimer.GetDuration();
        m_catchUpTimer.Update(dt);
        lens->SnapX(p.x + m_catchUpOffset * remaining / duration);
    } else {
        lens->SnapX(p.x);
    }
    lens->SetTargetY(m_referenceHeight);
    lens->SetTargetZ(p.z);
}

StateMachineState* RunCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    const int m = GetPlayer()->GetMoveState();
    if (IsCameraSpringJump(m)) return new JumpCameraState(GetGameCamera(), GetPlayer());
    if (m == kMoveLoopRunning) return new LoopCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool JumpCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateJump);
    LoadPreset(Tuning::ZCameraJump);
    Apply();
    return true;
}

void JumpCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    lens->SnapX(p.x);
    // Velocity times dt is one step's motion: at 10 units per second and a dt of 0.02 the target
    // lies 0.6 above the runner, and in a fall it lies below.
    lens->SetTargetY(p.y + kJumpLookAheadSteps * player->GetVelocity().y * dt);
    lens->SetTargetZ(p.z);
}

StateMachineState* JumpCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (!IsCameraSpringJump(GetPlayer()->GetMoveState())) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}
