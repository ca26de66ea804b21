/*
 * Holds the tests the act states share: whether the runner must drop its act for Idle, whether a
 * tile is close overhead, what its input slot reports and which acts are unlocked. Nothing is
 * remembered between calls; each answer is read afresh from the player, a cast, the input slot or
 * the save game.
 */
#include "game/zavuzi/PlayerActState.h"

#include "game/save/SaveGame.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr float kCeilingHeight = 1.5f;

// Running in, transporting, hanging, tucked or ducked on a rail, looping,
// dancing, the bonk pause and the cannon puppet: the body cannot act.
bool CannotAct(int moveState) {
    switch (moveState) {
        case 0:
        case 3:
        case 9:
        case 12:
        case 13:
        case 17:
        case 18:
        case 22:
        case 23:
            return true;
        default:
            return false;
    }
}

}  // namespace

StateMachineState* PlayerActState::CheckForcedIdle() { return IsForcedIdle() ? new IdleActState(m_player) : nullptr; }

bool PlayerActState::IsForcedIdle() const {
    const int act = m_player->GetActState();
    // Idle is ruled out first, so a hit runner that is already idle does not get a new
    // IdleActState every step.
    if (act == kActStateIdle) return false;
    if (m_player->IsHit()) return true;
    const int move = MoveState();
    if (CannotAct(move)) return true;
    // Rail running is not in CannotAct because the act decides here: a block goes on, a kick is
    // forced to Idle.
    return move == kMoveRailRunning && act != kActStateBlocking;
}

bool PlayerActState::IsUnderCeiling() const {
    const b2Vec2 feet = m_player->GetPosition2D();
    SolidProbe probe;
    CastProbe(&probe, feet, b2Vec2(feet.x, feet.y + kCeilingHeight));
    return probe.HasHit();
}

int PlayerActState::MoveState() const { return m_player->GetMoveState(); }

// The leading :: reaches the free function in PlayerInput.h; the bare name would find this member,
// which takes no slot.
bool PlayerActState::IsSlideHeld() const { return ::IsSlideHeld(m_player->GetIndex()); }

bool PlayerActState::WasKickPressed() const { return ::WasKickPressed(m_player->GetIndex()); }

bool PlayerActState::IsBlockHeld() const { return ::IsBlockHeld(m_player->GetIndex()); }

bool IsSlideUnlocked() { return SaveGame::IsIntroSeen(0, 4); }
bool IsSlideWhileJumpingUnlocked() { return SaveGame::IsIntroSeen(1, 3); }
bool IsKickUnlocked() { return SaveGame::IsIntroSeen(0, 9); }
bool IsBlockUnlocked() { return SaveGame::IsIntroSeen(0, 16); }
bool IsSlideKickUnlocked() { return SaveGame::IsIntroSeen(1, 8); }
