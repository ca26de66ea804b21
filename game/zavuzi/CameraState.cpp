/*
 * Chooses the state a player's camera enters next and loads the tuned presets the states steer
 * with. ChooseNext copies what it needs from player and camera into plain facts, ChooseCameraRule
 * turns those into a state id without touching a game object, and ChooseNext then builds the state
 * for that id. The landing probe goes in as a callback, so it runs only if the falling rule gets
 * that far. Presets land in the shared CurrentCameraSettings; no lens moves until Apply is called
 * after the load.
 */
#include "game/zavuzi/CameraState.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/EventCameraStates.h"
#include "game/zavuzi/FallingCameraStates.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/LoopCameraStates.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/TrajectoryProbes.h"

namespace {

// Entry i names id i + 1.
const char* const kStateNames[] = {"Start",     "Run In",     "Run",       "Jump",       "Slide", "Falling",
                                   "Loop",      "RailHang",   "RailRun",   "Fan",        "End",   "Transport",
                                   "BonkPause", "Checkpoint", "CannonAim", "CannonShot", "Debug"};
constexpr int kStateNameCount = static_cast<int>(sizeof(kStateNames) / sizeof(kStateNames[0]));
// Checks the length only: two swapped names would still compile, so keep the table in the order of
// the enum.
static_assert(kStateNameCount == kCameraStateDebug, "a name for every id from 1");

// A runner falling faster than this (units per second, downwards) may get the falling camera.
constexpr float kFallingSpeed = -1.0f;
// How far below the runner the landing probe looks.
constexpr float kLandingReach = -7.2f;

struct LandingContext {
    const Player* player;
};

// context must point to a LandingContext. A wall counts as well as ground, and either one holds
// the falling camera back.
bool LandingFound(void* context) {
    LandingProbe probe;
    ProbeLanding(&probe, *static_cast<LandingContext*>(context)->player, kLandingReach);
    return probe.hitFlag || probe.wallFlag;
}

}  // namespace

const char* GetCameraStateName(int id) {
    // The table starts at id 1: no state and ids past it show no name.
    if (id < 1 || id > kStateNameCount) return "";
    return kStateNames[id - 1];
}

int ChooseCameraRule(const CameraRuleFacts& f, LandingFoundFn landingFound, void* context) {
    const int m = f.moveState;
    // Without an id test, this rule answers End on every call while the run is over and no cannon
    // stage is active.
    if (f.runOver && f.cannonStage == -1) return kCameraStateEnd;
    if (m == kMoveBonkPause && f.stateId != kCameraStateBonkPause) return kCameraStateBonkPause;
    if (m == kMoveTransporting) return kCameraStateTransport;
    if (m == kMoveCannonInside && f.stateId != kCameraStateCannonAim) return kCameraStateCannonAim;
    if (m == kMoveFanLift && f.stateId != kCameraStateFan) return kCameraStateFan;
    // Hanging and running on a rail share one camera, which is why the RailHang id is never chosen
    // here.
    if ((m == kMoveRailRunning || m == kMoveRailHanging) && f.stateId != kCameraStateRailRun) {
        return kCameraStateRailRun;
    }
    // A NaN velocity is no fall.
    if (f.velocityY < kFallingSpeed && f.stateId != kCameraStateFalling && f.stateId != kCameraStateFan &&
        m != kMoveBonkPause && !f.hit && !landingFound(context)) {
        // The probe is the last operand, so it is skipped unless every cheaper test passed: at
        // exactly -1.0 nothing is probed, at -1.5 it is.
        return kCameraStateFalling;
    }
    if (f.hasCheckpoint && !f.bossLevel && f.checkpointX > f.playerX) return kCameraStateCheckpoint;
    return kCameraStateNone;
}

CameraState* CameraState::ChooseNext() {
    Player* player = m_player;
    BeatFace* checkpoint = player->pendingCheckpoint;
    CameraRuleFacts facts;
    facts.runOver = player->runOver;
    facts.cannonStage = player->GetCannonStage();
    facts.moveState = player->GetMoveState();
    facts.stateId = m_camera->GetStateId();
    facts.velocityY = player->GetVelocity().y;
    facts.hit = player->IsHit();
    facts.bossLevel = player->IsBossLevel();
    facts.hasCheckpoint = checkpoint != nullptr;
    // The 0 is never compared, because the checkpoint rule tests hasCheckpoint first.
    facts.checkpointX = checkpoint != nullptr ? checkpoint->GetPosition().x : 0.0f;
    facts.playerX = player->GetPosition2D().x;
    LandingContext context{player};
    switch (ChooseCameraRule(facts, LandingFound, &context)) {
        case kCameraStateEnd:
            return new EndCameraState(m_camera, player);
        case kCameraStateBonkPause:
            return new BonkPauseCameraState(m_camera, player);
        case kCameraStateTransport:
            return new TransportCameraState(m_camera, player);
        case kCameraStateCannonAim:
            return new CannonAimCameraState(m_camera, player);
        case kCameraStateFan:
            return new FanCameraState(m_camera, player);
        case kCameraStateRailRun:
            return new RailRunCameraState(m_camera, player);
        case kCameraStateFalling:
            return new FallingCameraState(m_camera, player);
        case kCameraStateCheckpoint:
            // The state takes the instance over with a reference of its own.
            checkpoint->AddReference();
            // Clearing the pointer turns hasCheckpoint false on the next call, so one checkpoint
            // does not start its camera twice.
            player->pendingCheckpoint = nullptr;
            return new CheckpointCameraState(m_camera, player, checkpoint);
        default:
            return nullptr;
    }
}

void CameraState::LoadPreset(const CameraPresetTuning& preset) {
    // Beats to seconds: 2 beats at 120 beats per minute give 60 * 2 / 120 = 1 second.
    LoadPreset(preset, 60.0f * preset.interpTime / Tuning::TimingLevelBpm);
}

void CameraState::LoadPreset(const CameraPresetTuning& preset, float seconds) {
    LoadCameraPreset(CurrentCameraSettings, preset, seconds);
}

void CameraState::Apply() const { ApplyCameraSettings(m_camera); }
