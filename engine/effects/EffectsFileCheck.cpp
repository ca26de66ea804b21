#include "engine/effects/EffectsFileCheck.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/platform/os/FatalError.h"

namespace {

class EffectsChecker {
public:
    EffectsChecker(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Check();
    const EffectsCheckResult& Result() const { return m_result; }

private:
    // True when count records of recordSize bytes from offset lie inside the
    // file.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    bool Bad(const char* what, int32_t index) {
        m_result.status = EffectsCheckStatus::kBadData;
        m_result.what = what;
        m_result.index = index;
        return false;
    }
    uint32_t U32(size_t offset) const { return ReadLE32(m_data + offset); }
    int8_t I8(size_t offset) const { return static_cast<int8_t>(m_data[offset]); }

    bool CheckEffects(uint32_t table, uint32_t count, uint32_t emitterCount);
    bool CheckEmitters(uint32_t table, uint32_t count, uint32_t systemCount);
    bool CheckParticleSystems(uint32_t table, uint32_t count, uint32_t materialCount);

    const uint8_t* m_data;
    size_t m_size;
    EffectsCheckResult m_result;
};

bool EffectsChecker::Check() {
    if (m_size < 8) return Bad("header outside the file", -1);
    uint32_t version = U32(4);
    if (version != kEffectsFileVersion) {
        m_result.status = EffectsCheckStatus::kVersionMismatch;
        m_result.value = static_cast<int32_t>(version);
        return false;
    }
    if (m_size < kEffectsHeaderSize) return Bad("header outside the file", -1);

    uint32_t materials = U32(kEffectsMaterialTable + 4);
    if (!Fits(U32(kEffectsMaterialTable), materials, kEffectsMaterialRecordSize))
        return Bad("material records outside the file", -1);
    uint32_t systems = U32(kEffectsParticleSystemTable + 4);
    if (!Fits(U32(kEffectsParticleSystemTable), systems, kParticleSystemRecordSize))
        return Bad("particle-system records outside the file", -1);
    uint32_t emitters = U32(kEffectsEmitterTable + 4);
    if (!Fits(U32(kEffectsEmitterTable), emitters, kEmitterRecordSize))
        return Bad("emitter records outside the file", -1);
    uint32_t effects = U32(kEffectsEffectTable + 4);
    if (!Fits(U32(kEffectsEffectTable), effects, kEffectRecordSize)) return Bad("effect records outside the file", -1);
    uint32_t animation = U32(kEffectsAnimationOffset);
    if (animation != 0 && animation >= m_size) return Bad("animation block outside the file", -1);

    return CheckParticleSystems(U32(kEffectsParticleSystemTable), systems, materials) &&
           CheckEmitters(U32(kEffectsEmitterTable), emitters, systems) &&
           CheckEffects(U32(kEffectsEffectTable), effects, emitters);
}

bool EffectsChecker::CheckEffects(uint32_t table, uint32_t count, uint32_t emitterCount) {
    for (uint32_t i = 0; i < count; ++i) {
        size_t record = table + static_cast<size_t>(i) * kEffectRecordSize;
        uint32_t list = U32(record + kEffectEmitterList);
        uint32_t entries = U32(record + kEffectEmitterCount);
        if (!Fits(list, entries, 4)) return Bad("emitter list outside the file in effect", static_cast<int32_t>(i));
        for (uint32_t e = 0; e < entries; ++e)
            if (U32(list + static_cast<size_t>(e) * 4) >= emitterCount)
                return Bad("emitter index out of range in effect", static_cast<int32_t>(i));
    }
    return true;
}

bool EffectsChecker::CheckEmitters(uint32_t table, uint32_t count, uint32_t systemCount) {
    for (uint32_t i = 0; i < count; ++i) {
        int system = I8(table + static_cast<size_t>(i) * kEmitterRecordSize + kEmitterParticleSystem);
        if (system >= 0 && static_cast<uint32_t>(system) >= systemCount)
            return Bad("particle-system index out of range in emitter", static_cast<int32_t>(i));
    }
    return true;
}

bool EffectsChecker::CheckParticleSystems(uint32_t table, uint32_t count, uint32_t materialCount) {
    for (uint32_t i = 0; i < count; ++i) {
        size_t record = table + static_cast<size_t>(i) * kParticleSystemRecordSize;
        int32_t index = static_cast<int32_t>(i);
        if (static_cast<int16_t>(ReadLE16(m_data + record + kParticleCapacity)) < 0)
            return Bad("negative capacity in particle system", index);
        int material = I8(record + kParticleMaterial);
        if (material >= 0 && static_cast<uint32_t>(material) >= materialCount)
            return Bad("material index out of range in particle system", index);
        if (!Fits(U32(record + kParticleColorTable), U32(record + kParticleColorCount), kParticleColorEntrySize))
            return Bad("colour table outside the file in particle system", index);
    }
    return true;
}

}  // namespace

EffectsCheckResult CheckEffectsData(const uint8_t* data, size_t size) {
    EffectsChecker checker(data, size);
    checker.Check();
    return checker.Result();
}

void FailEffectsCheck(const EffectsCheckResult& result, const char* name) {
    if (result.status == EffectsCheckStatus::kVersionMismatch)
        FatalError("EffectsResource: version mismatch (%d != %d)", result.value, static_cast<int>(kEffectsFileVersion));
    if (result.index >= 0)
        FatalError("EffectsResource: bad file %s (%s %d)", name, result.what, static_cast<int>(result.index));
    FatalError("EffectsResource: bad file %s (%s)", name, result.what);
}
