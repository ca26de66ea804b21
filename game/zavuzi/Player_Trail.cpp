// The player's side of its trail: wanted in the top mode, hidden while the
// runner is carried back after a bonk or flies out of a cannon.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMode.h"

namespace {

constexpr uint32_t kTrailModeLevel = 5;  // Extra

}  // namespace

void Player::UpdateTrail(float dt) {
    m_trail.SetEnabled(m_mode != nullptr && m_mode->level == kTrailModeLevel, false);
    if (m_animationId != -1) m_trail.Update(m_animator.GetModelInstance().GetRoot(), dt);
}

void Player::RenderTrail() {
    if (m_moveState == kMoveTransporting || m_moveState == kMoveTargetImpact || m_moveState == kMoveTargetMissed ||
        m_animationId == -1)
        return;
    m_trail.Render();
}

void Player::LayOutTrail() { m_trail.Reset(m_animator.GetModelInstance().GetRoot()); }
