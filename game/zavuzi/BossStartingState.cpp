/*
 * Counts one bar of the beat clock before running starts; without a clock the wait is zero and the
 * first call to Next moves on.
 */
#include "game/zavuzi/BossStartingState.h"

#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

bool BossStartingState::Enter() {
    m_player->SetMoveState(kMoveStarting);
    m_player->UpdateAnimation();
    const BeatClock* clock = GetGameBeatClock();
    m_timer.Start(clock != nullptr ? clock->GetSecondsPerBar() : 0.0f);
    return true;
}

StateMachineState* BossStartingState::Next() {
    return m_timer.GetRemaining() <= 0.0f ? new RunningState(m_player) : nullptr;
}
