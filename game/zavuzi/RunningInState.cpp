/*
 * Puts the runner at rest on the from point, lets a timer run out, then moves it at run speed
 * until its x reaches the target. Update does the waiting and the moving, Next watches the
 * position and picks the successor by level kind, and Exit stores the progress.
 */
#include "game/zavuzi/RunningInState.h"

#include <cmath>

#include "game/levels/CurrentWorld.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BossStartingState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "game/zavuzi/clock/StateMachine.h"

namespace {

constexpr int kRetroStartSound = 51;
constexpr int kRetroStartVolume = 600;
constexpr float kRetroSoundReach = 0.0888889f;  // half a step at run speed
constexpr int kLongBossRunInWorld = 4;

}  // namespace

bool RunningInState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveRunningIn);
    player.UpdateAnimation();
    player.SetPosition(m_from.x, m_from.y, Tuning::PlayerStartZ);
    player.SetRotation(0.0f);
    player.SetVelocity(0.0f, 0.0f);
    m_arrived = false;
    m_timer.Start(TimeToNextBar());
    if (player.IsBossLevel()) {
        // Boss levels release the music hold on entry; in retro worlds Update releases it halfway
        // through the run.
        if (SoundManager* sound = SoundManager::Instance()) {
            sound->SetLevelMusicHold(false);
            sound->SyncMusicLevel();
        }
    }
    m_lastGrounded = player.IsGrounded();
    return true;
}

void RunningInState::Update(float dt) {
    Player& player = *m_player;
    m_timer.Update(dt);
    // m_arrived means that the wait is over and the run may start, not that the runner is at m_to.
    // It stays set until the next Enter.
    if (!m_arrived && m_timer.GetRemaining() <= 0.0f) m_arrived = true;
    if (m_arrived) {
        player.SetVelocity(MoveRunSpeed(), 0.0f);
        player.ApplyAcceleration(dt);
        player.Move(dt);
        // The window is one step wide at run speed, so a regular run falls into it about once;
        // from x 0 to 10 it spans about 4.91 to 5.09.
        if (IsRetroWorld(GetCurrentWorldIndex()) &&
            std::fabs(player.GetPosition().x - (m_from.x + m_to.x) * 0.5f) < kRetroSoundReach) {
            PlayMoveSound(kRetroStartSound, kRetroStartVolume);
            if (SoundManager* sound = SoundManager::Instance()) sound->SetLevelMusicHold(false);
        }
    }
    // Refreshes the animation only on a step where the runner lands or leaves the ground.
    if (player.IsGrounded() != m_lastGrounded) player.UpdateAnimation();
    m_lastGrounded = player.IsGrounded();
}

StateMachineState* RunningInState::Next() {
    if (m_player->GetPosition().x < m_to.x) return nullptr;
    const bool boss = m_player->IsBossLevel();
    // Retro levels without a boss, and boss levels outside world index 4, pass both tests and go
    // straight to RunningState.
    if (!boss && !IsRetroWorld(GetCurrentWorldIndex())) return new StartingState(m_player);
    if (boss && GetCurrentWorldIndex() == kLongBossRunInWorld) return new BossStartingState(m_player);
    return new RunningState(m_player);
}

void RunningInState::Exit() {
    // A run-in that ends because the machine finished does not count as seen. Without an owner the
    // exit is treated as a normal one.
    if (GetOwner() != nullptr && GetOwner()->IsFinished()) return;
    if (IsRetroWorld(GetCurrentWorldIndex())) SwitchRetroStem();
    SaveGame::SetIntroSeen(GetCurrentWorldIndex(), GetCurrentLevelIndex(), true);
}
