#include "game/zavuzi/FallingCameraStates.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/EasedValue.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"
#include "game/zavuzi/TrajectoryProbes.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Falling.
constexpr float kFallingInterpSeconds = 0.1875f;
// How far below the runner the ground is looked for.
constexpr float kGroundDepth = -64.0f;
// The camera lands this far above the ground.
constexpr float kLandingAboveGround = 1.0f;
// A fall that takes this long or longer blends in, follows and blends out.
constexpr float kLongFallSeconds = 1.5f;
constexpr float kFallBlendSeconds = 0.375f;
constexpr float kLookAheadSteps = 3.0f;

// RailRun.
constexpr float kRailSpringCoefficient = 5.0f;
constexpr float kRailSpringMass = 1.0f;
constexpr float kRailBlendSeconds = 0.375f;
// Height changes up to this are followed at once.
constexpr float kRailHeightChange = 0.5f;
constexpr float kRailLookAheadSteps = 5.0f;
// The rail is looked for between these heights about the runner's.
constexpr float kRailSightAbove = 1.2f;
constexpr float kRailSightBelow = -2.5f;

float RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

}  // namespace

bool FallingCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    camera->SetStateId(kCameraStateFalling);
    m_startHeight = camera->GetLens()->GetPosition().y;
    // The dolly and zoom stay as the last preset loaded left them, even one
    // loaded and not applied.
    const float dolly = CurrentCameraSettings.dolly;
    const float zoom = CurrentCameraSettings.zoom;
    LoadPreset(Tuning::ZCameraRun, kFallingInterpSeconds);
    CurrentCameraSettings.dolly = dolly;
    CurrentCameraSettings.zoom = zoom;
    Apply();
    Plan();
    return true;
}

void FallingCameraState::Plan() {
    const Player* player = GetPlayer();
    const b2Vec2 p = player->GetPosition2D();
    LandingProbe probe;
    ProbeGround(&probe, *player, kGroundDepth);
    m_noGround = !probe.hitFlag;
    const float ground = m_noGround ? p.y + kGroundDepth : probe.point.y;
    m_landingHeight = ground + kLandingAboveGround;
    if (p.y <= ground) {
        m_phases[0].Start(kStep);
        m_shortFall = true;
        return;
    }
    // Summed in single precision: 90 steps come to just under 1.5 s and are
    // a short fall, 91 a long one.
    const float g = player->GetAcceleration().y * player->GetGravityScale();
    float vy = player->GetVelocity().y;
    float height = p.y;
    float t = 0.0f;
    for (int steps = 0; steps < kMaxFallSteps && height > ground; ++steps) {
        vy += g * kStep;
        height += vy * kStep;
        t += kStep;
    }
    // A runner that does not come down in time gets a short fall.
    if (t >= kLongFallSeconds && !(height > ground)) {
        m_phases[0].Start(kFallBlendSeconds);
        m_phases[1].Start(t - 2.0f * kFallBlendSeconds);
        m_phases[2].Start(kFallBlendSeconds);
    } else {
        m_phases[0].Start(t + kStep);
        m_shortFall = true;
    }
}

void FallingCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    if (m_noGround) {
        lens->SnapX(p.x);
        Plan();
        return;
    }
    const float ahead = p.y + kLookAheadSteps * player->GetVelocity().y * dt;
    m_phases[0].Update(dt);
    float y;
    if (m_shortFall) {
        const float s = 0.5f + 0.5f * std::sin(m_phases[0].GetProgress() * kLensPi - kLensHalfPi);
        y = s * m_landingHeight + (1.0f - s) * m_startHeight;
    } else if (m_phases[0].GetRemaining() > 0.0f) {
        const float f = m_phases[0].GetProgress();
        y = (1.0f - f) * m_startHeight + f * ahead;
    } else if (m_phases[1].GetRemaining() > 0.0f) {
        m_phases[1].Update(dt);
        y = ahead;
    } else {
        m_phases[2].Update(dt);
        const float s = std::sin(m_phases[2].GetProgress() * kLensHalfPi);
        y = s * m_landingHeight + (1.0f - s) * ahead;
    }
    lens->SnapX(p.x);
    lens->SnapY(y);
    lens->SetTargetZ(p.z);
}

StateMachineState* FallingCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->IsGrounded()) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

RailRunCameraState::RailRunCameraState(GameCamera* camera, Player* player)
    : CameraState(camera, player), m_spring(kRailSpringCoefficient, kRailSpringMass) {}

bool RailRunCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    CameraView* lens = camera->GetLens();
    const Player* player = GetPlayer();
    camera->SetStateId(kCameraStateRailRun);
    LoadPreset(Tuning::ZCameraRailRun);
    const Vector4 c = lens->GetPosition();
    const Vector4 p = player->GetPosition();
    if (player->HasRailContact() && player->GetMoveState() == kMoveRailHanging) {
        // The follow point comes down to the hanging runner; the truck takes
        // up the difference so the picture does not jump.
        float truckX;
        float truckY;
        lens->GetTruck(truckX, truckY);
        lens->SetTruck(truckX, c.y + truckY - p.y, 0.0f);
        m_spring.Place(Vector4(c.x, p.y, c.z, 0.0f));
    } else {
        m_spring.Place(c);
    }
    Apply();
    m_runnerHeight = p.y;
    m_railHeightAhead = p.y;
    m_blendTimer.Start(kRailBlendSeconds);
    return true;
}

void RailRunCameraState::Update(float dt) {
    const Player* player = GetPlayer();
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = player->GetPosition();
    const int m = player->GetMoveState();
    bool changed = false;
    // A jump above the rail moves neither the height nor the camera.
    if (!(p.y > m_runnerHeight && m == kMoveJumping)) {
        changed = std::fabs(p.y - m_runnerHeight) > kRailHeightChange && m != kMoveRailDropping;
        m_runnerHeight = p.y;
    }
    const float xAhead = p.x + RunSpeed() * dt * kRailLookAheadSteps;
    RailSightProbe sight;
    CastProbe(&sight, b2Vec2(xAhead, m_runnerHeight + kRailSightAbove),
              b2Vec2(xAhead, m_runnerHeight + kRailSightBelow));
    if (sight.hitFlag) {
        const float contact = sight.point.y;
        if (std::fabs(contact - m_railHeightAhead) > kRailHeightChange && m != kMoveRailDropping) {
            changed = true;
        }
        m_railHeightAhead = contact;
    }
    // A change during a blend does not start it over.
    if (changed && m_blendTimer.GetRemaining() <= 0.0f) {
        m_spring.Place(lens->GetPosition());
        m_blendTimer.Start(kRailBlendSeconds);
    }
    lens->SnapX(p.x);
    if (m_blendTimer.GetRemaining() <= 0.0f) {
        lens->SnapY(m_railHeightAhead);
        return;
    }
    m_blendTimer.Update(dt);
    const float f = 1.0f - m_blendTimer.GetRemaining() / m_blendTimer.GetDuration();
    m_spring.SetTarget(Vector4(p.x, m_runnerHeight, 0.0f, 0.0f));
    m_spring.Update(dt);
    lens->SnapY((1.0f - f) * m_spring.GetPosition().y + f * m_railHeightAhead);
}

StateMachineState* RailRunCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    const int m = GetPlayer()->GetMoveState();
    const bool onRail = m == kMoveJumping || m == kMoveRailRunning || m == kMoveRailHanging ||
                        m == kMoveRailPullingUp || m == kMoveRailDropping;
    if (!onRail) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}
