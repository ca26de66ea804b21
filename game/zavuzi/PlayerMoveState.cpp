/*
 * Holds what the runner's move states have in common. CheckInterrupts tests the player against the
 * events that can end a move and makes the state that takes over, through two virtual factories
 * that a derived state can override. The free functions compute speeds, times and conditions
 * afresh from the tuning values, the game beat clock, the input and the player, and keep nothing
 * between calls. The last ones pick a retro music stem and play sounds, and do nothing without a
 * sound manager.
 */
#include "game/zavuzi/PlayerMoveState.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/BoostState.h"
#include "game/zavuzi/CannonPuppetState.h"
#include "game/zavuzi/FanLiftState.h"
#include "game/zavuzi/LevelEndState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "game/zavuzi/clock/StateMachine.h"

namespace {

constexpr float kFallOutY = -100.0f;
constexpr float kStepSeconds = 0.017f;  // the coyote window's frame length
constexpr int kBufferedJumpSteps = 3;
constexpr float kInsideLoopBelow = 0.125f;

// Indexed by move-state id, so the order is fixed; an unused id needs its empty string, or later
// names would shift.
const char* const kMoveStateNames[kMoveStateNameCount] = {
    "Running In",
    "Starting",
    "Running",
    "Transporting",
    "Jumping",
    "SuperJumping",
    "",
    "",
    "RailRunning",
    "RailHanging",
    "RailPullingUp",
    "RailDropping",
    "RailTucked",
    "RailDucked",
    "Victory",
    "GoombaJumping",
    "",
    "LoopRunning",
    "Dancing",
    "Fan Lift",
    "",
    "",
    "BonkPause",
    "CannonPuppet",
    "CannonJumpIn",
    "CannonInside",
    "CannonShot",
    "TargetImpact",
};

}  // namespace

const char* GetMoveStateName(int id) { return id >= 0 && id < kMoveStateNameCount ? kMoveStateNames[id] : ""; }

// The order is the priority: a hit in the same step as a fan wins over the fan. A null result
// means no new state, which also covers the case where the machine has just been stopped.
StateMachineState* PlayerMoveState::CheckInterrupts() {
    Player& player = *m_player;
    if (!player.runOver && player.GetCannonStage() >= 0) return new CannonPuppetState(m_player, player.cannonInstance);
    if (player.IsHit()) return CreateBonkState();
    const b2Vec2 position = player.GetPosition2D();
    if (position.y < kFallOutY) {
        if (!player.runOver) return CreateBonkState();
        // Fallen after the end: the runner's part of the level is over.
        if (StateMachine* owner = GetOwner()) owner->Stop();
        return nullptr;
    }
    // pastLevelEnd keeps the level end from being started again while the runner is beyond it.
    if (position.x >= player.GetLevelEnd().x && !player.pastLevelEnd) return CreateDefaultState();
    // A fan value of 0 already counts as being in a fan; only a negative one means none.
    if (player.GetFanValue() >= 0.0f) return new FanLiftState(m_player, player.GetFanInstance(), player.GetFanKind());
    if (player.boost) return new BoostState(m_player);
    return nullptr;
}

StateMachineState* PlayerMoveState::CreateBonkState() { return new BonkPauseState(m_player); }

StateMachineState* PlayerMoveState::CreateDefaultState() { return new LevelEndState(m_player); }

// With a TimingLevelSpeedX of 4 and a TimingLevelBpm of 120 this gives 4 * 120 / 60 = 8 units per
// second.
float MoveRunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

float TimeToNextBar() {
    const BeatClock* clock = GetGameBeatClock();
    if (clock == nullptr) return 0.0f;
    // With bars of 2 seconds, the last at 10 and the clock at 11.5, 0.5 seconds remain.
    return static_cast<float>(clock->GetSecondsPerBar() + clock->GetLastBarTime() - clock->GetElapsedTime());
}

float TimeToNextBeat() {
    const BeatClock* clock = GetGameBeatClock();
    if (clock == nullptr) return 0.0f;
    return static_cast<float>(clock->GetSecondsPerBeat() + clock->GetLastBeatTime() - clock->GetElapsedTime());
}

// A tuning value of 5 frames gives 5 * 0.017 = 0.085 seconds.
float CoyoteWindow() { return Tuning::PlayerWileyECoyoteFrames * kStepSeconds; }

bool HasJumpRequest(const Player& player) {
    const int slot = player.GetIndex();
    // The held case lets a press made up to 3 steps too early still count, while a button held
    // longer does not cause another jump.
    return WasJumpPressed(slot) || (IsJumpHeld(slot) && player.GetJumpHeldSteps() <= kBufferedJumpSteps);
}

bool IsInsideLoop(const Player& player) {
    if (!Tuning::LoopAutoEntry) return false;
    if (player.loopTypeNow == 0 && player.loopTypePrevious == 0) return false;
    if (player.loopInstance == nullptr) return false;
    // For a loop at height 2 the runner counts from 1.875 upwards.
    return player.GetPosition().y >= player.loopInstance->GetPosition().y - kInsideLoopBelow;
}

// The thresholds are tested from the top, so the first match is the highest reached: in world 5,
// level 12 fails 15, passes 10 and gives stem 3.
int RetroStemForLevel(int world, int level) {
    if (world == 6) return level >= 1 ? 5 : 4;
    if (world != 5) return -1;
    if (level >= 15) return 4;
    if (level >= 10) return 3;
    if (level >= 5) return 2;
    return 1;
}

void SwitchRetroStem() {
    const int stem = RetroStemForLevel(GetCurrentWorldIndex(), GetCurrentLevelIndex());
    SoundManager* sound = SoundManager::Instance();
    if (stem >= 0 && sound != nullptr) sound->GetMusicPlayer().SwitchStem(stem);
}

void PlayMoveSound(int soundId, int volumeKey) {
    SoundManager* sound = SoundManager::Instance();
    if (sound != nullptr) sound->PlaySound(SoundIdToEvent(soundId), sound->GetLevelVolume(volumeKey));
}
