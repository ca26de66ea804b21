/*
 * Carries the runner through the level end in a single step: Enter sets run speed, Update moves
 * the runner and marks the end on the player, and Next hands over to running without a condition.
 */
#include "game/zavuzi/LevelEndState.h"

#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

bool LevelEndState::Enter() {
    m_player->SetVelocity(MoveRunSpeed(), 0.0f);
    const BeatClock* clock = GetGameBeatClock();
    m_timer.Start(clock != nullptr ? clock->GetSecondsPerBar() : 0.0f);
    if (IsRetroWorld(GetCurrentWorldIndex())) {
        if (SoundManager* sound = SoundManager::Instance()) sound->SwitchToBaseStem();
    }
    return true;
}

void LevelEndState::Update(float dt) {
    Player& player = *m_player;
    player.ApplyAcceleration(dt);
    player.Move(dt);
    m_timer.Update(dt);
    player.pastLevelEnd = true;
    const RunRecord* record = player.GetRunRecord();
    const bool perfect = record != nullptr && record->IsPerfect();
    // The enable switch is needed in both cases; the always switch only replaces the perfect run.
    // A player without a run record counts as not perfect.
    const bool cannon = Tuning::CannonDebugEnable && (Tuning::CannonDebugAlways || perfect);
    if (!cannon) player.runOver = true;
}

StateMachineState* LevelEndState::Next() { return new RunningState(m_player); }
