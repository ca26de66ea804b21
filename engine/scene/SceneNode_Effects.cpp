#include "engine/effects/EffectInstance.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneNode.h"

void SceneNode::AttachEffect(EffectInstance* effect, uint32_t attachment) {
    effects.Append(SceneNodeEffect{effect, attachment});
}

void SceneNode::DestroyEffects() {
    for (SceneNodeEffect& entry : effects) delete entry.effect;
    effects.Empty();
}

void SceneNode::UpdateEffects(float dt) {
    int index = 0;
    while (index < effects.Num()) {
        SceneNodeEffect entry = effects[index];
        Matrix4 placement;
        GetEffectMatrix(placement, entry.attachment);
        Transform transform;
        transform.SetFromMatrix(placement);
        entry.effect->SetTransform(transform);
        entry.effect->Update(dt);
        if (!entry.effect->IsFinished()) {
            ++index;
            continue;
        }
        // The later effects move down; the one now at index is next.
        effects.RemoveIndex(index);
        delete entry.effect;
    }
}

void SceneNode::RenderEffects() {
    for (SceneNodeEffect& entry : effects) entry.effect->Render();
}
