#include "game/zavuzi/IdleActState.h"

#include "game/zavuzi/BlockingActState.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/SlidingActState.h"

namespace {

// The move states during which no act starts: dancing, rail hanging, looping,
// transporting, rail ducked or tucked, running in, the bonk pause, the cannon puppet.
bool HoldsIdle(int moveState) {
    switch (moveState) {
        case 18:
        case 9:
        case 17:
        case 3:
        case 13:
        case 12:
        case 0:
        case 22:
        case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IdleActState::Enter() {
    m_player->SetActState(kActStateIdle);
    m_player->UpdateAnimation();
    return true;
}

StateMachineState* IdleActState::Next() {
    const int move = MoveState();
    if (HoldsIdle(move)) return nullptr;
    if (move != kMoveRailRunning) {
        if (IsSlideHeld() && IsSlideUnlocked() && (IsSlideWhileJumpingUnlocked() || !m_player->jumping)) {
            return new SlidingActState(m_player);
        }
        if (WasKickPressed() && IsKickUnlocked()) return new KickingActState(m_player, 0.0f);
    }
    if (IsBlockHeld() && IsBlockUnlocked()) return new BlockingActState(m_player);
    return nullptr;
}
