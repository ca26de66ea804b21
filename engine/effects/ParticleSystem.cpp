/*
 * Builds a particle pool from a record of an effects resource, fills it one particle at a time and
 * advances it by a time step. Live particles occupy slots 0 to count - 1: Spawn writes the slot at
 * count, and Update packs survivors towards the front and lowers count, so the pool never grows or
 * moves. Age is a fraction that starts at 0 and grows by rate * dt, which lets one test against 1
 * end lives of different lengths. Spawn fixes each particle's size scales and colour position, for
 * the drawing code to combine with its age.
 */
#include "engine/effects/ParticleSystem.h"

#include <cmath>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/effects/EffectsRandom.h"
#include "engine/effects/EffectsResource.h"
#include "engine/math/FloatCompare.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
// Lower limit of a life in seconds. It keeps rate near 60 at most and stops a zero or negative
// lifetime from reaching the division in Spawn.
constexpr float kShortestLife = 1.0f / 60.0f;

float FieldF32(const uint8_t* record, size_t offset) { return ReadLEFloat(record + offset); }

}  // namespace

ParticleSystem::ParticleSystem(const char* systemName, int poolCapacity, Material* systemMaterial)
    : capacity(poolCapacity > 0 ? poolCapacity : 0), material(systemMaterial) {
    StrCopy(name, systemName, kParticleSystemNameSize);
    // With capacity 0 the pool stays null; Spawn then returns before touching it.
    if (capacity > 0) pool = new Particle[capacity];
    if (material != nullptr) material->AddRef();
}

ParticleSystem::~ParticleSystem() {
    if (material != nullptr) material->Release();
    delete[] pool;
    colors.Clear();
}

ParticleSystem* ParticleSystem::CreateFromRecord(EffectsResource* resource, int index) {
    const uint8_t* record = resource->GetParticleSystemRecord(index);
    Material* systemMaterial = RecordMaterial(resource, index);
    // The stored name needs no terminator; it is cut to 31 characters.
    char stored[kParticleSystemNameSize + 1];
    std::memcpy(stored, record, kParticleSystemNameSize);
    stored[kParticleSystemNameSize] = '\0';
    int poolCapacity = static_cast<int16_t>(ReadLE16(record + kParticleCapacity));
    ParticleSystem* system = new ParticleSystem(stored, poolCapacity, systemMaterial);

    system->flags = static_cast<int8_t>(record[kParticleFlags]);
    system->lifetime = FieldF32(record, kParticleLifetime);
    system->lifetimeVariance = FieldF32(record, kParticleLifetimeVariance);
    system->startSize[0] = FieldF32(record, kParticleStartSizeX);
    system->endSize[0] = FieldF32(record, kParticleEndSizeX);
    system->sizeVariance[0] = FieldF32(record, kParticleSizeVarianceX);
    system->startSize[1] = FieldF32(record, kParticleStartSizeY);
    system->endSize[1] = FieldF32(record, kParticleEndSizeY);
    system->sizeVariance[1] = FieldF32(record, kParticleSizeVarianceY);
    system->alpha = FieldF32(record, kParticleAlpha);
    system->drag = FieldF32(record, kParticleDrag);
    for (int axis = 0; axis < 3; ++axis) {
        system->jitter[axis] = FieldF32(record, kParticleJitter + 4 * static_cast<size_t>(axis));
        system->acceleration[axis] = FieldF32(record, kParticleAcceleration + 4 * static_cast<size_t>(axis));
    }
    // The table lies at an offset from the start of the file. Entries are copied, so the system
    // does not read the resource's bytes later.
    const uint8_t* table = resource->base + ReadLE32(record + kParticleColorTable);
    uint32_t entries = ReadLE32(record + kParticleColorCount);
    for (uint32_t i = 0; i < entries; ++i) {
        ParticleColorEntry entry;
        std::memcpy(entry.start, table + i * kParticleColorEntrySize, 4);
        std::memcpy(entry.end, table + i * kParticleColorEntrySize + 4, 4);
        system->colors.Append(entry);
    }
    return system;
}

Material* ParticleSystem::RecordMaterial(EffectsResource* resource, int index) {
    // The byte is signed: 0xFF reads as -1 and selects the flat material.
    int materialIndex = static_cast<int8_t>(resource->GetParticleSystemRecord(index)[kParticleMaterial]);
    return materialIndex >= 0 ? resource->materials[materialIndex] : DefaultFlatMaterial;
}

void ParticleSystem::SetMaterial(Material* m) {
    // The new reference comes first, so that setting the material already held cannot drop its
    // last reference.
    if (m != nullptr) m->AddRef();
    if (material != nullptr) material->Release();
    material = m;
}

void ParticleSystem::Spawn(const Vector4& position, const Vector4& velocity, float angle, float angularVelocity,
                           float colorIndex) {
    if (count >= capacity) return;
    Particle& p = pool[count];
    // Lifetime 2 with variance 0.5 and a draw of -0.5 gives 2 * 0.75 = 1.5 seconds. The random
    // draws below follow in a fixed order, and changing it changes every later result from the
    // same random sequence.
    float life = std::fmax(kShortestLife, lifetime * (1.0f + lifetimeVariance * EffectsRandomSigned()));
    p.rate = 1.0f / life;
    p.position = position;
    p.velocity = velocity;
    p.t = 0.0f;
    p.angle = angle;
    p.angularVelocity = angularVelocity;
    p.widthScale = 1.0f + sizeVariance[0] * EffectsRandomSigned();
    p.heightScale =
        (flags & kParticleSeparateHeightVariance) != 0 ? 1.0f + sizeVariance[1] * EffectsRandomSigned() : p.widthScale;
    // An empty table makes this -1 and the index negative, which is harmless because ParticleColor
    // returns white before using it.
    float last = static_cast<float>(colors.Num() - 1);
    p.colorIndex = colorIndex >= 0.0f ? std::fmin(colorIndex, last) : EffectsLerp(0.0f, last, EffectsRandomUnit());
    ++count;
}

void ParticleSystem::Update(float dt) {
    // Held at 0 because drag 3 with a step of 0.5 would give -0.5 and reverse the motion.
    float damping = std::fmax(0.0f, 1.0f - drag * dt);
    if (count < 1) {
        count = 0;
        return;
    }
    float reach[3] = {jitter[0] * dt, jitter[1] * dt, jitter[2] * dt};
    // Without noticeable jitter no random numbers are drawn, so the shared sequence does not
    // advance.
    bool jitters = !(NearlyZero(reach[0]) && NearlyZero(reach[1]) && NearlyZero(reach[2]));
    int survivors = 0;
    for (int i = 0; i < count; ++i) {
        Particle p = pool[i];
        float t = p.t + p.rate * dt;
        if (!(t < 1.0f)) continue;
        float j[3] = {0.0f, 0.0f, 0.0f};
        if (jitters)
            for (int axis = 2; axis >= 0; --axis) j[axis] = EffectsLerp(-reach[axis], reach[axis], EffectsRandomUnit());
        p.velocity.x = j[0] + p.velocity.x * damping + acceleration[0] * dt;
        p.velocity.y = j[1] + p.velocity.y * damping + acceleration[1] * dt;
        p.velocity.z = j[2] + p.velocity.z * damping + acceleration[2] * dt;
        p.velocity.w = 0.0f;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.position.z += p.velocity.z * dt;
        p.position.w = 0.0f;
        p.angularVelocity *= damping;
        // fmod keeps the sign of its argument, so a negative angle needs one more turn added.
        float angle = std::fmod(p.angle + p.angularVelocity * dt, kTwoPi);
        if (angle < 0.0f) angle += kTwoPi;
        p.angle = angle;
        p.t = t;
        // survivors never exceeds i, so this write cannot overwrite a particle not yet read.
        pool[survivors++] = p;
    }
    count = survivors;
}
