// The runner's side of its effects: what it hands the effect helpers each frame.

#include "engine/effects/EffectInstance.h"
#include "engine/scene/SceneModelNode.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerEffects.h"

namespace {

// The foot bone's matrix, or null when the model lacks the bone.
const Matrix4* FootMatrix(SceneModelNode* model, int bone) {
    // Only the upper bound is tested, so the bone index must not be negative.
    if (model == nullptr || bone >= model->GetBoneCount()) return nullptr;
    return &model->GetBoneMatrix(bone);
}

}  // namespace

// Advances the animation first, so the foot matrices are fetched after it, then updates the mode
// effects, and last the state and dust effects.
void Player::UpdateEffects(float dt) {
    m_animator.Advance(dt);
    UpdateModeEffects(dt);
    PlayerEffectsFrame frame;
    frame.world = m_worldMatrix;
    frame.position = m_position;
    frame.previousPosition = m_previousPosition;
    frame.moveState = m_moveState;
    frame.actState = m_actState;
    frame.animationId = m_animationId;
    frame.character = m_character;
    frame.hit = m_hit;
    frame.grounded = m_grounded;
    frame.railContact = m_railContact;
    SceneModelNode* model = m_animator.GetModelInstance().GetRoot();
    frame.footA = FootMatrix(model, kFootABone);
    frame.footB = FootMatrix(model, kFootBBone);
    // The helper works on a copy of the four members that outlive the frame. They must be copied
    // back afterwards, or a replaced effect or a changed foot flag would be lost.
    PlayerEffectsState state{stateEffect, footARaised, footBRaised, railDustOn};
    UpdateStateAndDustEffects(state, frame, GetModeDustSource(m_playerIndex), dt);
    stateEffect = state.stateEffect;
    footARaised = state.footARaised;
    footBRaised = state.footBRaised;
    railDustOn = state.railDustOn;
}

// Fills only part of the frame: the animation, ground, rail and foot fields keep their defaults.
// The leading colons call the free function; without them the name would find this member.
void Player::UpdateModeEffects(float dt) {
    PlayerEffectsFrame frame;
    frame.world = m_worldMatrix;
    frame.position = m_position;
    frame.previousPosition = m_previousPosition;
    frame.moveState = m_moveState;
    frame.actState = m_actState;
    frame.character = m_character;
    frame.hit = m_hit;
    ::UpdateModeEffects(m_modeEffects, frame, dt);
}

void Player::SetStateEffect(EffectInstance* effect) {
    PlayerEffectsState state{stateEffect, footARaised, footBRaised, railDustOn};
    ReplaceStateEffect(state, effect);
    // Only the effect is taken back; the foot and dust flags were passed along to complete the
    // state.
    stateEffect = state.stateEffect;
}

void Player::StopStateEffect() {
    // The pointer stays set after the stop, so the effect is still drawn and updated until it is
    // replaced or Reset releases it.
    if (stateEffect != nullptr) stateEffect->Stop();
}

// Drops the pointers without destroying the bodies. After this m_body is null, which Render checks
// before it asks whether the body is enabled.
void Player::ForgetBodies() {
    m_animator.ForgetBodies();
    m_body = nullptr;
}
