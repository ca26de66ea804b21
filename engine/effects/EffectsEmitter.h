#pragma once
// One emitter of an effect instance: a local transform under the instance,
// a spawn shape (ring, sphere section, cylinder, box shell) with its
// extents, an emission rate and duration, and the particle system it owns.
// Spawning is held back while the emitter was out of view at the last
// render. Randomness comes from random() (EffectsRandom.h). Main thread only.

#include <cstdint>

#include "engine/math/Transform.h"

class EffectsResource;
class ParticleSystem;

// Bits of EffectsEmitter::state.
constexpr uint32_t kEmitterEmitting = 1u << 0;
constexpr uint32_t kEmitterInView = 1u << 1;
constexpr uint32_t kEmitterBurstPending = 1u << 2;

class EffectsEmitter {
public:
    EffectsEmitter();
    // Deletes the particle system.
    ~EffectsEmitter();
    EffectsEmitter(const EffectsEmitter&) = delete;
    EffectsEmitter& operator=(const EffectsEmitter&) = delete;

    // A new emitter from the resource's emitter record (an index the
    // resource's check has vouched for), with its particle system when the
    // record names one, then Reset. Without reset it takes no random draw:
    // one made to be kept is Reset when it is handed out.
    static EffectsEmitter* Create(EffectsResource* resource, int emitterIndex, bool reset = true);

    // The accumulator (a random phase with flag bit 1), age 0, emitting with
    // the start burst pending, not in view, particles cleared.
    void Reset();
    void Stop() { state &= ~kEmitterEmitting; }
    // Not emitting, and no particle system or one without live particles.
    bool IsFinished() const;

    // Moves the particles, then spawns: the start burst on the first update
    // after Reset (flag bit 0), then rate × dt spawns carried in the
    // accumulator, while in view. Stops emitting when age reaches duration
    // unless looping (flag bit 3).
    void Update(const Transform& parent, float dt);
    // Draws the particles and records whether the cull sphere at the world
    // position is visible in the current render scene.
    void Render();

    // count particles through the shape under the world transform w. Fatal
    // "EffectsEmitter: invalid shape %d" for a shape outside 1 to 4.
    void SpawnOnce(const Transform& w);

    Transform local;
    Transform world;
    int32_t shape = 0;
    float extents[3] = {0, 0, 0};
    float angleStart = 0;
    float angleEnd = 0;
    float innerFraction = 0;
    float rate = 0;
    int32_t count = 0;
    float duration = 0;
    float radialSpeed = 0;
    float baseVelocity[3] = {0, 0, 0};
    float spin = 0;
    float randomSpeed = 0;
    float cullRadius = 0;
    int32_t flags = 0;
    ParticleSystem* particleSystem = nullptr;  // owned, or null
    float accumulator = 0;
    float age = 0;
    uint32_t state = 0;

private:
    // The last steps of every particle: velocity, rotation, spin, then the spawn.
    void Emit(const Vector4& position, const Vector4& normal, const Vector4& direction);
    void SpawnRing(const Transform& w);
    void SpawnSphere(const Transform& w);
    void SpawnCylinder(const Transform& w);
    void SpawnBox(const Transform& w);
};
