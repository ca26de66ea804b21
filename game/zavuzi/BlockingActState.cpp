/*
 * Switches the player's body on while a block lasts and off again on leaving, so Enter and Exit
 * have to stay paired.
 */
#include "game/zavuzi/BlockingActState.h"

#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/SlidingActState.h"

bool BlockingActState::Enter() {
    m_player->SetBodyActive(true);
    m_player->SetActState(kActStateBlocking);
    m_player->UpdateAnimation();
    return true;
}

// The order is the priority: a forced idle, a kick and a slide are tested before the release of
// block.
StateMachineState* BlockingActState::Next() {
    if (StateMachineState* idle = CheckForcedIdle()) return idle;
    if (WasKickPressed() && IsKickUnlocked()) return new KickingActState(m_player, 0.0f);
    if (IsSlideHeld() && IsSlideUnlocked() && (m_player->IsGrounded() || IsSlideWhileJumpingUnlocked())) {
        return new SlidingActState(m_player);
    }
    if (!IsBlockHeld()) return new IdleActState(m_player);
    return nullptr;
}

void BlockingActState::Exit() { m_player->SetBodyActive(false); }
