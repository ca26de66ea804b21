/*
 * Holds the runner still for a count-in measured against the beat clock. Enter works out the wait
 * and plays the opening sound, and Update pins the runner and eases the camera towards a point
 * just short of its running place. Next lets held level music go within the last beat and hands
 * over when the timer is spent. Exit then settles the music and moves the camera the rest of the
 * way.
 */
#include "game/zavuzi/StartingState.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "game/zavuzi/clock/StateMachine.h"

namespace {

constexpr int kRetroStartSound = 51;
constexpr int kRetroStartVolume = 600;
constexpr int kCountInSound = 32;
constexpr int kCountInVolume = 12;
constexpr int kRunCameraState = 3;
constexpr float kTruckSeconds = 0.375f;
// The count-in truck sits one unit short of the run truck.
constexpr float kCountInTruckOffsetX = 1.0f;

// Without a clock a beat lasts 0 s, so comparing a time of 0 or more against it is false.
float SecondsPerBeat() {
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f;
}

CameraView* PlayerLens(const Player& player) {
    GameCamera* camera = player.GetCamera();
    return camera != nullptr ? camera->GetLens() : nullptr;
}

}  // namespace

bool StartingState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveStarting);
    player.UpdateAnimation();
    float t = TimeToNextBar();
    // A wait shorter than a beat is too brief for a count-in, so a whole bar is added. With beats
    // of 0.375 s and bars of 1.5 s, 0.2 s becomes 1.7 s, while 0.5 s stays.
    if (t < SecondsPerBeat()) {
        const BeatClock* clock = GetGameBeatClock();
        t += clock->GetSecondsPerBar();
    }
    m_timer.Start(t);
    player.SetHit(false);
    player.SetRespawnIssued(false);
    m_truckSet = false;
    if (IsRetroWorld(GetCurrentWorldIndex())) {
        PlayMoveSound(kRetroStartSound, kRetroStartVolume);
    } else if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayOnBeat(SoundIdToEvent(kCountInSound), sound->GetLevelVolume(kCountInVolume));
    }
    return true;
}

void StartingState::Update(float dt) {
    Player& player = *m_player;
    // Tried again on each update until the run camera is active and has a lens, then done once, so
    // that the move is not restarted every frame.
    if (!m_truckSet) {
        GameCamera* camera = player.GetCamera();
        if (camera != nullptr && camera->GetStateId() == kRunCameraState && camera->GetLens() != nullptr) {
            camera->GetLens()->SetTruck(Tuning::ZCameraRun.truckX - kCountInTruckOffsetX, Tuning::ZCameraRun.truckY,
                                        kTruckSeconds);
            m_truckSet = true;
        }
    }
    player.SetVelocity(0.0f, 0.0f);
    m_timer.Update(dt);
    const Vector4 position = player.GetPosition();
    player.SetPosition(position.x, position.y, position.z);
}

StateMachineState* StartingState::Next() {
    SoundManager* sound = SoundManager::Instance();
    // Asking for the next state has this side effect, which comes before the state change because
    // it is due up to a beat earlier.
    if (sound != nullptr && m_timer.GetRemaining() < SecondsPerBeat() && !IsRetroWorld(GetCurrentWorldIndex()) &&
        sound->IsLevelMusicHeld()) {
        // The music starts with the run: its notes count from this bar.
        sound->SetLevelMusicHold(false);
        sound->GetNotePlayer().SetBarIndices(0, -1);
    }
    return m_timer.GetRemaining() <= 0.0f ? new RunningState(m_player) : nullptr;
}

void StartingState::Exit() {
    // A finished machine has no run to follow, so neither sound nor camera is touched.
    if (GetOwner() != nullptr && GetOwner()->IsFinished()) return;
    if (IsRetroWorld(GetCurrentWorldIndex())) {
        SwitchRetroStem();
    } else if (SoundManager* sound = SoundManager::Instance()) {
        sound->SyncMusicLevel();
    }
    if (CameraView* lens = PlayerLens(*m_player)) {
        lens->SetTruck(Tuning::ZCameraRun.truckX, Tuning::ZCameraRun.truckY, kTruckSeconds);
    }
}
