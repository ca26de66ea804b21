/*
 * Builds an emitter from its file record and runs it frame by frame. Update turns elapsed time
 * into spawns through an accumulator that carries the fraction, and Render tests the cull sphere
 * to decide whether later updates may spawn by rate. A Reset has to come first, because a new
 * emitter's state is 0 and emits nothing. Update also stores the world transform that Render culls
 * with, so a frame updates before it renders.
 */
#include "engine/effects/EffectsEmitter.h"

#include <cmath>

#include "engine/core/ByteOrder.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsRandom.h"
#include "engine/effects/EffectsResource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/FloatCompare.h"
#include "engine/render/RenderScene.h"

namespace {

float FieldF32(const uint8_t* record, size_t offset) { return ReadLEFloat(record + offset); }
// The cast keeps the sign: a byte of 0xFF reads as -1, which as a particle-system index means
// none.
int FieldI8(const uint8_t* record, size_t offset) { return static_cast<int8_t>(record[offset]); }

}  // namespace

EffectsEmitter::EffectsEmitter() {
    local.SetIdentity();
    world.SetIdentity();
}

EffectsEmitter::~EffectsEmitter() { delete particleSystem; }

EffectsEmitter* EffectsEmitter::Create(EffectsResource* resource, int emitterIndex, bool reset) {
    const uint8_t* record = resource->GetEmitterRecord(emitterIndex);
    EffectsEmitter* emitter = new EffectsEmitter();
    float packed[10];
    for (int i = 0; i < 10; ++i) packed[i] = FieldF32(record, kEmitterTransform + 4 * static_cast<size_t>(i));
    emitter->local.Unpack(packed);
    emitter->shape = FieldI8(record, kEmitterShape);
    int system = FieldI8(record, kEmitterParticleSystem);
    emitter->count = FieldI8(record, kEmitterCount);
    emitter->flags = FieldI8(record, kEmitterFlags);
    for (int axis = 0; axis < 3; ++axis) {
        emitter->extents[axis] = FieldF32(record, kEmitterExtents + 4 * static_cast<size_t>(axis));
        emitter->baseVelocity[axis] = FieldF32(record, kEmitterBaseVelocity + 4 * static_cast<size_t>(axis));
    }
    emitter->angleStart = FieldF32(record, kEmitterAngleStart);
    emitter->angleEnd = FieldF32(record, kEmitterAngleEnd);
    emitter->innerFraction = FieldF32(record, kEmitterInnerFraction);
    emitter->rate = FieldF32(record, kEmitterRate);
    emitter->duration = FieldF32(record, kEmitterDuration);
    emitter->radialSpeed = FieldF32(record, kEmitterRadialSpeed);
    emitter->spin = FieldF32(record, kEmitterSpin);
    emitter->randomSpeed = FieldF32(record, kEmitterRandomSpeed);
    emitter->cullRadius = FieldF32(record, kEmitterCullRadius);
    if (system >= 0) emitter->particleSystem = ParticleSystem::CreateFromRecord(resource, system);
    if (reset) emitter->Reset();
    return emitter;
}

void EffectsEmitter::Reset() {
    // With a random phase of 0.6 and rate × dt of 0.5 the first update already reaches 1.1, so
    // emitters of equal rate do not spawn in step.
    accumulator = (flags & kEmitterRandomPhase) != 0 ? EffectsRandomUnit() : 0.0f;
    age = 0.0f;
    // The plain assignment also drops the in-view bit, so rate spawns wait for a Render that finds
    // the sphere visible.
    state = kEmitterEmitting | kEmitterBurstPending;
    if (particleSystem != nullptr) particleSystem->Clear();
}

bool EffectsEmitter::IsFinished() const {
    if ((state & kEmitterEmitting) != 0) return false;
    return particleSystem == nullptr || particleSystem->count == 0;
}

void EffectsEmitter::Update(const Transform& parent, float dt) {
    Transform w;
    Transform::Combine(w, parent, local);
    // Runs before the spawning, so a new particle is not aged by the update that made it.
    if (particleSystem != nullptr) particleSystem->Update(dt);
    if ((state & kEmitterEmitting) != 0) {
        // The burst does not wait for the in-view bit. Clearing the pending bit holds it to one
        // burst even when dt is 0 and age stays near zero.
        if ((state & kEmitterBurstPending) != 0 && NearlyZero(age) && (flags & kEmitterStartBurst) != 0) {
            if (particleSystem != nullptr) SpawnOnce(w);
            state &= ~kEmitterBurstPending;
        }
        accumulator += rate * dt;
        float spawns = std::trunc(accumulator);
        if ((state & kEmitterInView) != 0 && spawns >= 1.0f && particleSystem != nullptr && count > 0) {
            // Every spawn adds a particle until the pool is full, and a full
            // pool drops the rest: at most capacity spawns matter.
            int capacity = particleSystem->capacity;
            // Compared as floats first, since converting a huge spawn count to int would be
            // undefined.
            int n = spawns < static_cast<float>(capacity) ? static_cast<int>(spawns) : capacity;
            for (int i = 0; i < n && particleSystem->count < capacity; ++i) SpawnOnce(w);
        }
        // Whole spawns are taken off even when none were made, so time out of view builds up no
        // backlog. At 2.5, two are used or dropped and 0.5 carries over.
        accumulator -= spawns;
        age = std::fmin(age + dt, duration);
        // A duration of 0 stops emission at the end of the first update, after its burst. A
        // looping emitter stays at age = duration and goes on emitting.
        if (!(age < duration - 0.0001f) && (flags & kEmitterLoop) == 0) state &= ~kEmitterEmitting;
    }
    world = w;
}

void EffectsEmitter::Render() {
    if (particleSystem != nullptr) particleSystem->Render();
    bool visible = CurrentRenderScene != nullptr && CurrentRenderScene->IsSphereVisible(world.position, cullRadius);
    if (visible)
        state |= kEmitterInView;
    else
        state &= ~kEmitterInView;
}
