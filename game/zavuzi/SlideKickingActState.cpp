/*
 * Holds the runner in a kick whose length is fixed in the constructor and counted from Enter by
 * Update. Next picks the successor, null meaning that the kick goes on.
 */
#include "game/zavuzi/SlideKickingActState.h"

#include "game/zavuzi/BlockingActState.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/SlidingActState.h"

SlideKickingActState::SlideKickingActState(Player* player, float duration)
    : PlayerActState(player), m_timer(KickDuration(duration)) {}

bool SlideKickingActState::Enter() {
    m_player->SetActState(kActStateSlideKicking);
    m_player->UpdateAnimation();
    m_timer.Restart();
    return true;
}

void SlideKickingActState::Update(float dt) { m_timer.Update(dt); }

StateMachineState* SlideKickingActState::Next() {
    const bool ceiling = IsUnderCeiling();
    // Forced idle waits while a ceiling is overhead, as the standing kick below does.
    if (!ceiling && IsForcedIdle()) return new IdleActState(m_player);
    const bool down = IsSlideHeld();
    if (m_timer.GetRemaining() > 0.0f) {
        // The remainder is above 0 here and carries over: a 0.4 s kick released after 0.1 s stands
        // up with 0.3 s left.
        if (!down && !ceiling) return new KickingActState(m_player, m_timer.GetRemaining());
        return nullptr;
    }
    if (down || ceiling) return new SlidingActState(m_player);
    if (IsBlockHeld() && IsBlockUnlocked()) return new BlockingActState(m_player);
    return new IdleActState(m_player);
}
