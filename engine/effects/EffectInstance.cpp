/*
 * Passes each call on an effect down to its emitters in list order, with the instance transform as
 * the parent they are placed under in Update.
 */
#include "engine/effects/EffectInstance.h"

#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsResource.h"

EffectInstance::EffectInstance() {
    anchor.SetIdentity();
    transform.SetIdentity();
    name[0] = '\0';
}

EffectInstance::~EffectInstance() {
    // A kept or orphaned instance has a null source here, so the resource's list and counts are
    // left alone.
    if (m_source != nullptr) m_source->ForgetInstance(this);
    // The emitter's destructor deletes its particle system.
    for (EffectsEmitter* emitter : emitters) delete emitter;
    emitters.Clear();
}

void EffectInstance::Reset() {
    for (EffectsEmitter* emitter : emitters) emitter->Reset();
}

void EffectInstance::Stop() {
    for (EffectsEmitter* emitter : emitters) emitter->Stop();
}

void EffectInstance::Update(float dt) {
    for (EffectsEmitter* emitter : emitters) emitter->Update(transform, dt);
}

void EffectInstance::Render() {
    for (EffectsEmitter* emitter : emitters) emitter->Render();
}

bool EffectInstance::IsFinished() const {
    for (const EffectsEmitter* emitter : emitters)
        if (!emitter->IsFinished()) return false;
    return true;
}

void EffectInstance::SetAnchorTransform(const Transform& t) {
    Transform relative;
    Transform::Invert(relative, anchor);
    Transform::Combine(relative, relative, transform);
    // The offset is taken from the old anchor before this overwrites it: without rotation, an
    // anchor at x 10 and an instance at x 12 give 2, so an anchor moved to 20 puts the instance at
    // 22.
    anchor = t;
    Transform::Combine(transform, t, relative);
}
