/*
 * Runs a dance of one beat as a player state and settles its score on the way out. Enter sets the
 * timer, Update moves the player and counts the beat down, Next picks the successor and Exit pays.
 * Next has to run before Exit, because it sets m_chained, which tells Exit that another dance
 * follows and the score must wait.
 */
#include "game/zavuzi/DancingState.h"

#include <cstdint>
#include <limits>

#include "game/save/RunRecord.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BoostState.h"
#include "game/zavuzi/DanceBonus.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {
// Dance held with less than this left on the timer chains the next dance.
constexpr float kChainWindow = 0.05f;
}  // namespace

bool DancingState::Enter() {
    const BeatClock* clock = GetGameBeatClock();
    m_danceTimer.SetDuration(clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f);
    m_danceTimer.Restart();
    m_player->SetMoveState(kMoveDancing);
    m_player->UpdateAnimation();
    return true;
}

void DancingState::Update(float dt) {
    m_player->ApplyAcceleration(dt);
    m_player->Move(dt);
    m_danceTimer.Update(dt);
}

StateMachineState* DancingState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) return interrupt;
    Player& player = *m_player;
    const int slot = player.GetIndex();
    if (player.boost) return new BoostState(m_player);
    // Tested before the loop and the running timer, so a held dance can chain up to 0.05 s before
    // the beat ends. The count handed on sets the doubling: the third dance of a chain carries 2,
    // which makes its bonus four times the base.
    if (!IsPlayerFinished(slot) && Tuning::DanceVariableLength && IsDanceHeld(slot) &&
        m_danceTimer.GetRemaining() < kChainWindow) {
        m_chained = true;
        return new DancingState(m_player, m_chainCount + 1);
    }
    if (IsInsideLoop(player)) return new RunningState(m_player);
    if (m_danceTimer.GetRemaining() > 0.0f) return nullptr;
    if (WasDancePressed(slot)) {
        m_chained = true;
        return new DancingState(m_player, 0);
    }
    return new RunningState(m_player);
}

void DancingState::Exit() {
    Player& player = *m_player;
    const int index = player.GetIndex();
    // Time left on the timer means the beat was not completed, so neither the HUD bonus nor any
    // score is given.
    if (m_danceTimer.GetRemaining() > 0.0f || IsPlayerFinished(index)) return;
    GetPlayUi().ShowDanceBonus(index);
    if (m_chained) return;
    const PlayerMode* mode = player.GetMode();
    const ModeRecord* record = mode != nullptr ? mode->GetRecord() : nullptr;
    // Without a mode or a record the bonus is paid at its plain value.
    const int32_t multiplier = record != nullptr ? record->GetScoreMultiplier() : 1;
    const int32_t bonus = DanceBonus(Tuning::DanceScoreBonus, m_chainCount, multiplier);
    if (RunRecord* run = player.GetRunRecord()) {
        // The sum is held to the largest score as the bonus itself is.
        const int64_t sum = static_cast<int64_t>(run->GetScore()) + bonus;
        constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
        // Adding in 64 bits lets the limit be tested before narrowing: 2147483000 plus 1000 is
        // stored as 2147483647 instead of wrapping to a negative score.
        run->SetScore(static_cast<int32_t>(sum > kMax ? kMax : sum));
    }
    GetPlayUi().ShowScorePopup(index, bonus);
}
