#pragma once
// A fixed-capacity pool of particles with their lifetime, size, colour and
// motion settings and the material they draw with. Updating ages, moves and
// compacts the pool in place; rendering draws each particle as a
// camera-facing quad into one textured batch of the current render scene.
// Randomness comes from random() (EffectsRandom.h). Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/math/Vector4.h"

class EffectsResource;
class Material;

struct Particle {
    Vector4 position;
    Vector4 velocity;
    float angle;  // radians, kept in [0, 2π)
    float angularVelocity;
    float t;     // life fraction, 0 to 1
    float rate;  // 1 / life in seconds
    float widthScale;
    float heightScale;
    float colorIndex;  // a position in the colour table
};

// Start and end colours; byte k of each becomes byte k of the vertex colour.
struct ParticleColorEntry {
    uint8_t start[4];
    uint8_t end[4];
};

// Particles drawn into one batch at most, so that 16-bit indices reach every
// vertex.
constexpr int kParticlesPerBatch = 16384;

class ParticleSystem {
public:
    // An empty pool of capacity particles (at least 0) with the default
    // settings: lifetime 1, start size (1, 1), end size (2, 2), alpha 1, no
    // variance, jitter, drag, acceleration or colours. A new reference on
    // the material, which may be null (nothing is drawn then).
    ParticleSystem(const char* name, int capacity, Material* material);
    // Releases the material and frees the pool and the colour table.
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // A system from the resource's particle-system record (an index the
    // resource's check has vouched for): its material, or the renderer's
    // flat material for a negative index; the name, capacity, settings and
    // colour entries.
    static ParticleSystem* CreateFromRecord(EffectsResource* resource, int index);
    // The material the resource's record names: one of the resource's, or
    // the renderer's flat material for a negative index. No reference taken.
    static Material* RecordMaterial(EffectsResource* resource, int index);
    // Holds a reference on m (which may be null) instead of the material.
    void SetMaterial(Material* m);

    // One particle, unless the pool is full. A negative colour index picks a
    // random place in the colour table.
    void Spawn(const Vector4& position, const Vector4& velocity, float angle, float angularVelocity, float colorIndex);
    // Ages, accelerates, drags, jitters and moves every particle; those whose
    // life is over are removed, the others keep their order.
    void Update(float dt);
    // Nothing without particles, with alpha below 1/255 or without a
    // material. A particle system without colours draws white.
    void Render();
    void Clear() { count = 0; }

    // The colour of a particle's vertices (packed RGBA, red lowest).
    uint32_t ParticleColor(const Particle& particle) const;

    char name[kParticleSystemNameSize];
    Particle* pool = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    Material* material = nullptr;  // holds a reference
    float lifetime = 1.0f;
    float lifetimeVariance = 0.0f;
    float startSize[2] = {1.0f, 1.0f};
    float endSize[2] = {2.0f, 2.0f};
    float sizeVariance[2] = {0.0f, 0.0f};
    float alpha = 1.0f;
    float jitter[3] = {0, 0, 0};
    float acceleration[3] = {0, 0, 0};
    float drag = 0.0f;
    int32_t flags = 0;
    DynArray<ParticleColorEntry> colors;

private:
    void RenderRange(int first, int particles);
};
