// The runner's side of its drawing: what it hands the drawing each view.

#include <box2d/b2_body.h>

#include "engine/scene/SceneModelNode.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerDrawing.h"
#include "game/zavuzi/PlayerMode.h"

// Gathers a snapshot of the runner's state and passes it to DrawPlayer together with the scene.
void Player::Render(PlayerRenderScene& scene) {
    PlayerDrawFrame frame;
    frame.world = m_worldMatrix;
    frame.moveState = m_moveState;
    frame.actState = m_actState;
    frame.animationId = m_animationId;
    frame.loopTypeNow = loopTypeNow;
    frame.loopTypePrevious = loopTypePrevious;
    frame.mainModel = m_animator.GetModelInstance().GetRoot();
    frame.blockModel = m_animator.GetSecondModel().GetRoot();
    frame.stateEffect = stateEffect;
    frame.modeEffects = m_modeEffects;
    const SoundManager* sound = GetSoundManager();
    // A missing mode counts as level 0, and a missing sound manager likewise as music level 0.
    const int modeLevel = m_mode != nullptr ? static_cast<int>(m_mode->level) : 0;
    frame.modeEffectsShown =
        PlayerModeEffectsShown(m_bossLevel, modeLevel, sound != nullptr ? sound->GetMusicLevel() : 0);
    frame.hitBody = m_animator.GetCurrentBody();
    frame.playerBody = m_body;
    // A body that exists but is disabled is still handed over, with this flag false, so the
    // drawing can tell the two cases apart.
    frame.playerBodyActive = m_body != nullptr && m_body->IsEnabled();
    DrawPlayer(frame, scene);
}
