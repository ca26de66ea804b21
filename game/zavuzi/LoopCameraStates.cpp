#include "game/zavuzi/LoopCameraStates.h"

#include <cmath>

#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kPi = 3.14159265f;
// The locked loop framing sits this far behind the runner.
constexpr float kLoopLockBehind = 4.0f;
// Seconds over which the fan camera comes onto the runner: 22 steps.
constexpr float kFanBlendSeconds = 22.0f / 60.0f;
// The truck is home this share of a bar before the carry's bar line.
constexpr float kTruckHomeEarly = 0.25f;
// The transport's height blend lasts this share of a bar.
constexpr float kTransportBlendShare = 0.5f;
// The level whose transport leaves the truck where it is: world 4's level 19.
constexpr int kFixedTruckWorld = 4;
constexpr int kFixedTruckLevel = 19;
// From beat index 3 on the carry's bar is the whole next one.
constexpr uint32_t kLastBeatOfBar = 3;

float BeatsToSeconds(float beats) { return 60.0f * beats / Tuning::TimingLevelBpm; }

// Slow, fast, slow from 0 to 1 as f goes from 0 to 1.
float SineEase(float f) { return 0.5f + 0.5f * std::sin(f * kPi - kPi * 0.5f); }

// A timer's progress, 1 once it has run out, also when its duration is 0
// (a clock without a tempo has periods of 0).
float ProgressOf(const CountdownTimer& timer) { return timer.GetRemaining() > 0.0f ? timer.GetProgress() : 1.0f; }

bool IsFixedTruckLevel() {
    return GetCurrentWorldIndex() == kFixedTruckWorld && GetCurrentLevelIndex() == kFixedTruckLevel;
}

}  // namespace

bool LoopCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    CameraView* lens = camera->GetLens();
    camera->SetStateId(kCameraStateLoop);
    const Vector4 p = GetPlayer()->GetPosition();
    const Vector4 c = lens->GetPosition();
    if (!Tuning::ZCameraLoop.posLock) {
        lens->SetTarget(p, 0.0f);
    } else {
        // The runner's place in the picture: a share of the view's angles,
        // seen across the depth between runner and lens.
        const CameraViewState& view = camera->GetView();
        const float dz = p.z - c.z;
        const float a = -std::atan(std::tan(view.fov) * view.aspect) / Tuning::CameraMgXTarget;
        const float b = -2.0f * view.fov / Tuning::CameraMgYCenterRange;
        m_fromX = c.x;
        m_fromY = c.y;
        m_lockX = p.x - dz * std::tan(a) - kLoopLockBehind;
        m_lockY = p.y - dz * std::tan(b);
    }
    m_lockDepth = c.z;
    const BeatClock* clock = GetGameBeatClock();
    m_lockTimer.SetDuration(clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f);
    m_lockTimer.Restart();
    m_phaseTimer.SetDuration(BeatsToSeconds(Tuning::ZCameraLoop.preInterp));
    m_phaseTimer.Restart();
    m_phase = 0;
    return true;
}

void LoopCameraState::NextPhase() {
    const LoopCameraTuning& loop = Tuning::ZCameraLoop;
    float beats = 0.0f;
    switch (m_phase) {
        case 0:
            beats = loop.interpIn;
            LoadPreset(loop.preset, BeatsToSeconds(beats));
            Apply();
            break;
        case 1:
            beats = loop.stall;
            break;
        case 2:
            beats = loop.interpOut;
            LoadPreset(Tuning::ZCameraRun, BeatsToSeconds(beats));
            Apply();
            break;
        default:
            // 3 to 4: the final phase has no timer of its own.
            m_phase = 4;
            return;
    }
    ++m_phase;
    m_phaseTimer.SetDuration(BeatsToSeconds(beats));
    m_phaseTimer.Restart();
}

void LoopCameraState::Update(float dt) {
    m_lockTimer.Update(dt);
    m_phaseTimer.Update(dt);
    if (m_phaseTimer.GetRemaining() == 0.0f && m_phase < 4) NextPhase();

    CameraView* lens = GetGameCamera()->GetLens();
    if (!Tuning::ZCameraLoop.posLock) {
        lens->SetTarget(GetPlayer()->GetPosition(), 0.0f);
    } else if (m_lockTimer.GetRemaining() > 0.0f) {
        const float s = SineEase(m_lockTimer.GetProgress());
        lens->SetTarget(
            Vector4((1.0f - s) * m_fromX + s * m_lockX, (1.0f - s) * m_fromY + s * m_lockY, m_lockDepth, 0.0f), 0.0f);
    } else {
        lens->SetTarget(Vector4(m_lockX, m_lockY, m_lockDepth, 0.0f), 0.0f);
    }
}

StateMachineState* LoopCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->GetMoveState() == kMoveRunning) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool FanCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    camera->SetStateId(kCameraStateFan);
    LoadPreset(Tuning::ZCameraFan);
    Apply();
    const Vector4 c = camera->GetLens()->GetPosition();
    m_startHeight = c.y;
    m_startDepth = c.z;
    m_blendTimer.Start(kFanBlendSeconds);
    return true;
}

void FanCameraState::Update(float dt) {
    m_blendTimer.Update(dt);
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = GetPlayer()->GetPosition();
    if (m_blendTimer.GetRemaining() > 0.0f) {
        const float f = m_blendTimer.GetProgress();
        lens->Snap(Vector4(p.x, f * p.y + (1.0f - f) * m_startHeight, f * p.z + (1.0f - f) * m_startDepth, 0.0f), 0.0f);
    } else {
        lens->Snap(p, 0.0f);
    }
}

StateMachineState* FanCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->GetMoveState() != kMoveFanLift) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool TransportCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    CameraView* lens = camera->GetLens();
    camera->SetStateId(kCameraStateTransport);
    float secondsPerBar = 0.0f;
    float barTime = 0.0f;
    if (const BeatClock* clock = GetGameBeatClock()) {
        secondsPerBar = clock->GetSecondsPerBar();
        barTime = secondsPerBar;
        // Early in the bar the carry lands on this bar's end, else on the next one's.
        if (clock->GetBeatIndex() < kLastBeatOfBar) {
            barTime = static_cast<float>(clock->GetLastBarTime() + secondsPerBar - clock->GetElapsedTime());
        }
    }
    m_blendTimer.Start(secondsPerBar * kTransportBlendShare);
    m_startHeight = lens->GetPosition().y;

    float truckX;
    float truckY;
    lens->GetTruck(truckX, truckY);
    LoadPreset(Tuning::ZCameraTransport);
    CurrentCameraSettings.truckX = truckX;
    CurrentCameraSettings.truckY = truckY;
    ClearCameraOverrides();
    Apply();
    if (!IsFixedTruckLevel()) {
        lens->SetTruck(truckX, truckY, 0.0f);
        lens->SetTruck(Tuning::ZCameraRun.truckX, Tuning::ZCameraRun.truckY, barTime - secondsPerBar * kTruckHomeEarly);
    }
    return true;
}

void TransportCameraState::Update(float dt) {
    m_blendTimer.Update(dt);
    CameraView* lens = GetGameCamera()->GetLens();
    const Vector4 p = GetPlayer()->GetPosition();
    const float f = ProgressOf(m_blendTimer);
    lens->SnapX(p.x);
    lens->SnapY((1.0f - f) * m_startHeight + f * p.y);
}

StateMachineState* TransportCameraState::Next() {
    if (GetPlayer()->GetMoveState() != kMoveTransporting) {
        return new RunCameraState(GetGameCamera(), GetPlayer());
    }
    return nullptr;
}
