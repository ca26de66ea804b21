/*
 * Runs the effects a node owns, from attachment to release. Each update places an effect before
 * advancing it, so it steps from the node's current position, and drops it in the same pass once
 * finished.
 */
#include "engine/effects/EffectInstance.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneNode.h"

void SceneNode::AttachEffect(EffectInstance* effect, uint32_t attachment) {
    m_effects.Append(SceneNodeEffect{effect, attachment});
}

void SceneNode::DestroyEffects() {
    for (SceneNodeEffect& entry : m_effects) ReleaseEffectInstance(entry.effect);
    m_effects.Empty();
}

void SceneNode::UpdateEffects(float dt) {
    int index = 0;
    while (index < m_effects.Num()) {
        // A copy, because RemoveIndex below overwrites this slot while the effect is still needed
        // for its release.
        SceneNodeEffect entry = m_effects[index];
        if (entry.attachment != kSceneNodeOwnPlacement) {
            Matrix4 placement;
            // A virtual call, through which a model node can answer with one of its attachment
            // points.
            GetEffectMatrix(placement, entry.attachment);
            Transform transform;
            transform.SetFromMatrix(placement);
            entry.effect->SetTransform(transform);
        }
        entry.effect->Update(dt);
        if (!entry.effect->IsFinished()) {
            ++index;
            continue;
        }
        // The later effects move down; the one now at index is next.
        m_effects.RemoveIndex(index);
        ReleaseEffectInstance(entry.effect);
    }
}

void SceneNode::RenderEffects() {
    for (SceneNodeEffect& entry : m_effects) entry.effect->Render();
}
