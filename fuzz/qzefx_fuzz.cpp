// Feeds arbitrary bytes to the effects loader: a file is either refused with
// a reason by the check the resource runs first, or every effect in it is
// instanced, reset and updated with spawning in view, and every live
// particle's colour is worked out as drawing would. Materials need a render
// device, so each material record is read and checked as the material
// builder reads it, and the particle systems draw with no material.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "authoring/EffectsFileWriter.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFileCheck.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MaterialRecord.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoEffects.h"

namespace {

// Pools beyond this many particles per instance only cost the fuzzer memory.
constexpr int64_t kMostParticles = 200000;

void ReadMaterials(const uint8_t* data, size_t size) {
    uint32_t table = ReadLE32(data + kEffectsMaterialTable);
    uint32_t count = ReadLE32(data + kEffectsMaterialTable + 4);
    for (uint32_t i = 0; i < count; ++i) {
        RunCatchingFatal([&] {
            MaterialRecordData record;
            ReadMaterialRecord(data + table + static_cast<size_t>(i) * kEffectsMaterialRecordSize, data, size,
                               "fuzz.qzefx", &record);
            for (int t = 0; t < record.textureRecordCount; ++t) {
                MaterialTextureRecord texture;
                ReadMaterialTextureRecord(record, t, &texture);
            }
        });
    }
}

void ReadAnimation(const uint8_t* data, size_t size) {
    uint32_t offset = ReadLE32(data + kEffectsAnimationOffset);
    if (offset == 0) return;
    ScopedResourceId scope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
    AnimResource* anim = new AnimResource(scope.Get());
    ReadAnimData(*anim, data + offset, data, size);
    anim->Release();
}

int64_t ParticlesOf(EffectsResource& effects, int effect) {
    const uint8_t* record = effects.GetEffectRecord(effect);
    uint32_t list = ReadLE32(record + kEffectEmitterList);
    uint32_t entries = ReadLE32(record + kEffectEmitterCount);
    int64_t total = 0;
    for (uint32_t e = 0; e < entries && total <= kMostParticles; ++e) {
        int emitter = static_cast<int>(ReadLE32(effects.base + list + static_cast<size_t>(e) * 4));
        int system = static_cast<int8_t>(effects.GetEmitterRecord(emitter)[kEmitterParticleSystem]);
        if (system < 0) continue;
        total += static_cast<int16_t>(ReadLE16(effects.GetParticleSystemRecord(system) + kParticleCapacity));
    }
    return total;
}

void Play(EffectInstance& instance) {
    instance.Reset();
    const float steps[] = {0.0f, 0.016f, 0.25f, 1.0f, 3.0f};
    for (float dt : steps) {
        for (EffectsEmitter* emitter : instance.emitters) emitter->state |= kEmitterInView;
        instance.Update(dt);
        for (EffectsEmitter* emitter : instance.emitters) {
            ParticleSystem* system = emitter->particleSystem;
            if (system == nullptr) continue;
            if (system->count < 0 || system->count > system->capacity) FuzzFinding();
            for (int p = 0; p < system->count; ++p) system->ParticleColor(system->pool[p]);
        }
    }
    instance.Stop();
    instance.Update(0.5f);
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    if (!CheckEffectsData(data, size).Ok()) return;
    ReadMaterials(data, size);

    ScopedResourceId scope("fuzz.qzefx", kEffectsResourceType, kScopedResourceIdTransient);
    ReadAnimation(data, size);
    EffectsResource* effects = new EffectsResource(scope.Get());
    effects->base = data;
    effects->header = data;
    uint32_t materials = ReadLE32(data + kEffectsMaterialTable + 4);
    for (uint32_t i = 0; i < materials; ++i) effects->materials.Append(nullptr);

    int count = effects->GetEffectCount();
    for (int e = 0; e < count && e < 16; ++e) {
        if (ParticlesOf(*effects, e) > kMostParticles) continue;
        EffectInstance* instance = nullptr;
        RunCatchingFatal([&] {
            instance = effects->CreateInstance(e);
            // A name that was not cut finds its own effect or an earlier one of that name.
            if (std::strlen(instance->name) < kEffectNameSize - 1) {
                int found = effects->FindEffect(instance->name);
                if (found < 0 || found > e) FuzzFinding();
            }
            Play(*instance);
        });
        delete instance;
    }
    effects->Release();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildEffectsFile(DemoEffects(), &bytes, &error)) seeds.push_back({"demo", bytes});

    // Every shape with a colourless system and one without a system at all.
    EffectsFileDef shapes;
    ParticleSystemDef plain;
    plain.name = "plain";
    plain.capacity = 40;
    plain.lifetime = 0.001f;
    plain.jitter[0] = 2.0f;
    shapes.particleSystems = {plain};
    for (int shape = kEmitterRing; shape <= kEmitterBox; ++shape) {
        EmitterDef emitter;
        emitter.shape = shape;
        emitter.particleSystem = 0;
        emitter.count = 5;
        emitter.flags = kEmitterStartBurst | kEmitterRandomRotation | (shape == kEmitterBox ? kEmitterLoop : 0);
        emitter.rate = 30.0f;
        emitter.innerFraction = 0.5f;
        emitter.randomSpeed = 1.0f;
        shapes.emitters.push_back(emitter);
    }
    EmitterDef empty;
    shapes.emitters.push_back(empty);
    shapes.effects = {{"all", {0, 1, 2, 3, 4}}, {"none", {}}};
    if (BuildEffectsFile(shapes, &bytes, &error)) seeds.push_back({"shapes", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("qzefx_fuzz", Feed, Seeds);
