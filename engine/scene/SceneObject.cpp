/*
 * Owns an object's animation bindings and looks them up by type. Lookups take the first match in
 * list order, so a later binding of the same type is still advanced, restarted and cloned, but
 * FindAnimBinding does not return it.
 */
#include "engine/scene/SceneObject.h"

#include "engine/anim/AnimBinding.h"
#include "engine/core/Str.h"

SceneObject::SceneObject(const char* objectName) { StrCopyOrDie(name, objectName, kSceneObjectNameSize); }

SceneObject::~SceneObject() {
    for (AnimBinding* binding : bindings) delete binding;
    bindings.Clear();
}

void SceneObject::ResetAnims() {
    for (AnimBinding* binding : bindings) binding->Restart();
}

void SceneObject::UpdateAnims(float dt) {
    for (AnimBinding* binding : bindings) binding->Advance(dt);
}

AnimBinding* SceneObject::FindAnimBinding(uint32_t animType) const {
    for (AnimBinding* binding : bindings)
        if (binding->animType == animType) return binding;
    return nullptr;
}

bool SceneObject::HasAnim(uint32_t animType) const {
    AnimBinding* binding = FindAnimBinding(animType);
    // A binding can exist before it has a clip, and callers such as SceneNode::Update go straight
    // on to player.clip.
    return binding != nullptr && binding->player.clip != nullptr;
}

bool SceneObject::IsAnimPlaying(uint32_t animType) const {
    AnimBinding* binding = FindAnimBinding(animType);
    return binding != nullptr && binding->player.IsPlaying();
}

bool SceneObject::HasAnyAnim() const {
    // Goes by type, not by binding, so a binding of a type the object does not support is not
    // counted.
    for (uint32_t animType = 0; animType < kAnimTypeCount; ++animType)
        if (SupportsAnimType(animType) && FindAnimBinding(animType) != nullptr) return true;
    return false;
}

bool SceneObject::IsAnyBindingPlaying() const {
    for (const AnimBinding* binding : bindings)
        if (binding->player.IsPlaying()) return true;
    return false;
}

AnimBinding* SceneObject::AddAnimBinding(uint32_t animType) {
    AnimBinding* binding = AnimBinding::Create(this, animType);
    bindings.Append(binding);
    return binding;
}

void SceneObject::CopyAnimsFrom(const SceneObject& other) {
    StrCopy(name, other.name, kSceneObjectNameSize);
    AppendAnimsFrom(other);
}

void SceneObject::AppendAnimsFrom(const SceneObject& other) {
    // Appends without merging: a binding already here stays ahead of a clone of its type and
    // remains the one found.
    for (AnimBinding* binding : other.bindings) bindings.Append(AnimBinding::Clone(this, *binding));
}
