/*
 * Walks a subtree to advance, test or draw it. In Update a node's bindings advance first, so the
 * visibility sample, the effects and then the children work from this step's animation state.
 */
#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/scene/SceneNode.h"

void SceneNode::Update(float dt) {
    UpdateAnims(dt);
    if (HasAnim(kAnimVisibility)) {
        const AnimPlayer& player = FindAnimBinding(kAnimVisibility)->player;
        uint8_t visible = 0;
        player.clip->sampled->GetValue(&visible, sizeof visible, player.GetFrame());
        SetHidden(visible == 0);
    }
    // The animated transform moves every frame.
    if (HasAnim(kAnimTransform)) MarkDirty();
    UpdateEffects(dt);
    for (SceneNode* child : m_children) child->Update(dt);
}

bool SceneNode::IsStill() const {
    if (IsAnyBindingPlaying() || m_effects.Num() > 0) return false;
    for (const SceneNode* child : m_children)
        if (!child->IsStill()) return false;
    return true;
}

void SceneNode::RenderSubtree() {
    // Skips the children and effects too. Update does not stop at hidden nodes, so a visibility
    // animation can show them again.
    if (IsHidden()) return;
    Render();
    for (SceneNode* child : m_children) child->RenderSubtree();
    RenderEffects();
}
