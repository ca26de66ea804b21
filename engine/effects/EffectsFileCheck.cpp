/*
 * Walks an effects file in memory and returns the first problem it meets, building nothing. Check
 * proves the header and the bounds of the four tables first, because the passes that follow
 * address records by offset and count alone. Those passes then test the indices and inner lists of
 * each record against the counts from the header. A failure is stored in m_result and passed up as
 * false, which ends the chain of passes.
 */
#include "engine/effects/EffectsFileCheck.h"

#include "engine/core/ByteReader.h"
#include "engine/effects/EffectsFormat.h"

namespace {

class EffectsChecker {
public:
    EffectsChecker(const uint8_t* data, size_t size) : m_size(size), m_bytes(data, size) {}

    bool Check();
    const ReadResult& Result() const { return m_result; }

private:
    // True when count records of recordSize bytes from offset lie inside the
    // file.
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        // The u32 fields of the file arrive widened to 64 bits, where a count times a record size
        // cannot wrap round to a small number that seems to fit.
        return TableFits(offset, count, recordSize, m_size);
    }
    bool Fail(const ReadResult& result) {
        m_result = result;
        return false;
    }
    bool Bad(const char* what, int32_t index) { return Fail(ReadResult::Bad(what, index)); }
    // Record i of the table at offset, checked by the caller.
    ByteReader Entry(size_t offset, uint32_t i, size_t recordSize) const {
        // The index is widened before the multiplication, so the offset is not cut to 32 bits
        // where size_t is wider.
        return m_bytes.Record(offset + static_cast<size_t>(i) * recordSize, recordSize);
    }

    bool CheckEffects(uint32_t table, uint32_t count, uint32_t emitterCount);
    bool CheckEmitters(uint32_t table, uint32_t count, uint32_t systemCount);
    bool CheckParticleSystems(uint32_t table, uint32_t count, uint32_t materialCount);

    size_t m_size;
    ByteReader m_bytes;
    ReadResult m_result;
};

bool EffectsChecker::Check() {
    ByteReader header = m_bytes.Record(0, kEffectsHeaderSize);
    // The name under which a file shorter than the 48-byte header is reported, once Failed is
    // asked below.
    header.Name("header outside the file");
    header.Skip(4);
    uint32_t version = header.U32();
    if (header.Failed()) return Fail(header.Result());
    // Tested before any table field is used, since another version may lay out the header
    // differently.
    if (version != kEffectsFileVersion) return Fail(ReadResult::VersionMismatch(version, kEffectsFileVersion));
    header.Seek(kEffectsMaterialTable);
    // The nine reads run in header order from byte 12 to byte 48, the header's end; swapping two
    // would pair a table with the wrong count.
    uint32_t materialTable = header.U32();
    uint32_t materials = header.U32();
    uint32_t systemTable = header.U32();
    uint32_t systems = header.U32();
    uint32_t emitterTable = header.U32();
    uint32_t emitters = header.U32();
    uint32_t effectTable = header.U32();
    uint32_t effects = header.U32();
    uint32_t animation = header.U32();
    if (header.Failed()) return Fail(header.Result());

    if (!Fits(materialTable, materials, kEffectsMaterialRecordSize))
        return Bad("material records outside the file", -1);
    if (!Fits(systemTable, systems, kParticleSystemRecordSize))
        return Bad("particle-system records outside the file", -1);
    if (!Fits(emitterTable, emitters, kEmitterRecordSize)) return Bad("emitter records outside the file", -1);
    if (!Fits(effectTable, effects, kEffectRecordSize)) return Bad("effect records outside the file", -1);
    // 0 stands for no block. Otherwise just the start has to lie inside the file, so an offset
    // equal to the size fails.
    if (animation != 0 && animation >= m_size) return Bad("animation block outside the file", -1);

    return CheckParticleSystems(systemTable, systems, materials) && CheckEmitters(emitterTable, emitters, systems) &&
           CheckEffects(effectTable, effects, emitters);
}

bool EffectsChecker::CheckEffects(uint32_t table, uint32_t count, uint32_t emitterCount) {
    for (uint32_t i = 0; i < count; ++i) {
        ByteReader record = Entry(table, i, kEffectRecordSize);
        record.Seek(kEffectEmitterList);
        uint32_t list = record.U32();
        uint32_t entries = record.U32();
        if (!Fits(list, entries, 4)) return Bad("emitter list outside the file in effect", static_cast<int32_t>(i));
        // The list was shown to fit just above. An effect with no entries passes and makes an
        // instance without emitters.
        ByteReader emitters = m_bytes.Record(list, static_cast<size_t>(entries) * 4);
        // With 3 emitters the indices 0 to 2 pass. An index may occur twice, and each occurrence
        // becomes an emitter of its own.
        for (uint32_t e = 0; e < entries; ++e)
            if (emitters.U32() >= emitterCount)
                return Bad("emitter index out of range in effect", static_cast<int32_t>(i));
    }
    return true;
}

bool EffectsChecker::CheckEmitters(uint32_t table, uint32_t count, uint32_t systemCount) {
    for (uint32_t i = 0; i < count; ++i) {
        ByteReader record = Entry(table, i, kEmitterRecordSize);
        record.Seek(kEmitterParticleSystem);
        int system = record.I8();
        // The sign is tested before the cast, which would turn -1 into a huge index. Negative
        // means no particle system, and a signed byte reaches no further than system 127.
        if (system >= 0 && static_cast<uint32_t>(system) >= systemCount)
            return Bad("particle-system index out of range in emitter", static_cast<int32_t>(i));
    }
    return true;
}

bool EffectsChecker::CheckParticleSystems(uint32_t table, uint32_t count, uint32_t materialCount) {
    for (uint32_t i = 0; i < count; ++i) {
        ByteReader record = Entry(table, i, kParticleSystemRecordSize);
        record.Seek(kParticleCapacity);
        // Capacity and material are adjacent, at 32 and 34, so the second read needs no seek. A
        // capacity of 0 is accepted: the emitter's rate loop then spawns nothing.
        int16_t capacity = record.I16();
        int material = record.I8();
        record.Seek(kParticleColorTable);
        uint32_t colorTable = record.U32();
        uint32_t colorCount = record.U32();
        int32_t index = static_cast<int32_t>(i);
        if (capacity < 0) return Bad("negative capacity in particle system", index);
        if (material >= 0 && static_cast<uint32_t>(material) >= materialCount)
            return Bad("material index out of range in particle system", index);
        if (!Fits(colorTable, colorCount, kParticleColorEntrySize))
            return Bad("colour table outside the file in particle system", index);
    }
    return true;
}

}  // namespace

ReadResult CheckEffectsData(const uint8_t* data, size_t size) {
    EffectsChecker checker(data, size);
    // The returned bool can be dropped, because a failure is also held in the checker's result.
    checker.Check();
    return checker.Result();
}
