/*
 * Runs a kick off one countdown: Enter starts it, Update drains it, and Next reads what is left to
 * pick the following act state. Forced idle and the two rail moves are tested before the timer, so
 * they cut a kick short at any point.
 */
#include "game/zavuzi/KickingActState.h"

#include "game/zavuzi/BlockingActState.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/SlideKickingActState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {}  // namespace

float KickDuration(float duration) {
    if (duration != 0.0f) return duration;
    const BeatClock* clock = GetGameBeatClock();
    return clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f;
}

KickingActState::KickingActState(Player* player, float duration)
    : PlayerActState(player), m_timer(KickDuration(duration)) {}

bool KickingActState::Enter() {
    m_player->SetActState(kActStateKicking);
    m_player->UpdateAnimation();
    m_timer.Restart();
    return true;
}

void KickingActState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* KickingActState::Next() {
    if (StateMachineState* idle = CheckForcedIdle()) return idle;
    const int move = MoveState();
    if (move == kMoveRailRunning || move == kMoveRailHanging) return new IdleActState(m_player);
    if (m_timer.GetRemaining() > 0.0f) {
        // The slide-kick is given the time left instead of a fresh duration: with 0.2 s remaining
        // it is built with 0.2.
        if (IsSlideHeld() && IsSlideUnlocked() && IsSlideKickUnlocked()) {
            return new SlideKickingActState(m_player, m_timer.GetRemaining());
        }
        return nullptr;
    }
    // Already kicking: a chained kick needs no intro.
    if (WasKickPressed()) return new KickingActState(m_player, 0.0f);
    // A kick press in the step the timer runs out wins over a held block.
    if (IsBlockHeld() && IsBlockUnlocked()) return new BlockingActState(m_player);
    return new IdleActState(m_player);
}
