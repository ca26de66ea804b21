/*
 * Validates an effects definition, then writes it front to back: header, materials, particle
 * systems with colours, emitters, effects with emitter lists, and an optional animation. Table
 * offsets are reserved in the header and patched as each table is reached. Variable-length lists
 * come after the whole table that refers to them, so the records stay side by side. Material
 * records need a last copying step on the finished bytes.
 */
#include "authoring/EffectsFileWriter.h"

#include "authoring/ByteWriter.h"
#include "engine/effects/EffectsFormat.h"

namespace {

// Returns false so that a check can report and leave in one statement; error may be null here.
bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// Leaves room for a terminator and refuses a zero inside the text, which would end the stored name
// early.
bool NameFits(const std::string& name, int size) {
    return name.size() < static_cast<size_t>(size) && name.find('\0') == std::string::npos;
}

bool InTable(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Runs before any byte is written, so the narrowing casts in the record writers lose nothing in
// the fields checked here.
bool CheckEffects(const EffectsFileDef& def, std::string* error) {
    // 128 entries make 127 the highest index, the largest a signed byte holds; -1 remains free to
    // mean none.
    if (def.materials.size() > 128) return Fail(error, "too many materials for 8-bit indices");
    if (def.particleSystems.size() > 128) return Fail(error, "too many particle systems for 8-bit indices");
    for (const ParticleSystemDef& system : def.particleSystems) {
        if (!NameFits(system.name, kParticleSystemNameSize)) return Fail(error, "particle system name too long: " + system.name);
        if (system.capacity < 0 || system.capacity > 32767)
            return Fail(error, "capacity out of range in particle system " + system.name);
        if (system.material != -1 && !InTable(system.material, def.materials.size()))
            return Fail(error, "material index out of range in particle system " + system.name);
        if (system.flags < 0 || system.flags > 127) return Fail(error, "flags out of range in particle system " + system.name);
    }
    // Emitters have no name, so messages identify them by index.
    for (size_t i = 0; i < def.emitters.size(); ++i) {
        const EmitterDef& emitter = def.emitters[i];
        std::string which = "emitter " + std::to_string(i);
        // Relies on the shape constants forming one unbroken range from ring to box.
        if (emitter.shape < kEmitterRing || emitter.shape > kEmitterBox) return Fail(error, "invalid shape of " + which);
        if (emitter.particleSystem != -1 && !InTable(emitter.particleSystem, def.particleSystems.size()))
            return Fail(error, "particle-system index out of range in " + which);
        if (emitter.count < 0 || emitter.count > 127) return Fail(error, "particles per spawn out of range in " + which);
        if (emitter.flags < 0 || emitter.flags > 15) return Fail(error, "flags out of range in " + which);
    }
    for (const EffectDef& effect : def.effects) {
        if (!NameFits(effect.name, kEffectNameSize)) return Fail(error, "effect name too long: " + effect.name);
        // Unlike the optional references above, -1 is refused here; an effect with no emitters
        // passes.
        for (int emitter : effect.emitters)
            if (!InTable(emitter, def.emitters.size()))
                return Fail(error, "emitter index out of range in effect " + effect.name);
    }
    return true;
}

void F32s(ByteWriter& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) out.F32(values[i]);
}

// The place of the colours is not known yet, so the position of the offset field goes back to the
// caller for patching.
void WriteParticleSystem(ByteWriter& out, const ParticleSystemDef& system, size_t* colorTableField) {
    out.Name(system.name, kParticleSystemNameSize);
    out.U16(static_cast<uint16_t>(system.capacity));
    // Going through int8_t stores -1 as the byte 0xFF.
    out.U8(static_cast<uint8_t>(static_cast<int8_t>(system.material)));
    out.U8(static_cast<uint8_t>(system.flags));
    out.F32(system.lifetime);
    out.F32(system.lifetimeVariance);
    // The record groups sizes by axis: start, end and variance for the first, then the same for
    // the second.
    out.F32(system.startSize[0]);
    out.F32(system.endSize[0]);
    out.F32(system.sizeVariance[0]);
    out.F32(system.startSize[1]);
    out.F32(system.endSize[1]);
    out.F32(system.sizeVariance[1]);
    out.F32(system.alpha);
    F32s(out, system.jitter, 3);
    out.F32(system.drag);
    F32s(out, system.acceleration, 3);
    *colorTableField = out.ReserveU32();
    out.U32(static_cast<uint32_t>(system.colors.size()));
}

void WriteEmitter(ByteWriter& out, const EmitterDef& emitter) {
    out.Zeros(32);
    F32s(out, emitter.transform, 10);
    out.U8(static_cast<uint8_t>(emitter.shape));
    out.U8(static_cast<uint8_t>(static_cast<int8_t>(emitter.particleSystem)));
    out.U8(static_cast<uint8_t>(emitter.count));
    out.U8(static_cast<uint8_t>(emitter.flags));
    F32s(out, emitter.extents, 3);
    out.F32(emitter.angleStart);
    out.F32(emitter.angleEnd);
    out.F32(emitter.innerFraction);
    out.F32(emitter.rate);
    out.F32(emitter.duration);
    out.F32(emitter.radialSpeed);
    F32s(out, emitter.baseVelocity, 3);
    out.F32(emitter.spin);
    out.F32(emitter.randomSpeed);
    out.F32(emitter.cullRadius);
}

}  // namespace

bool BuildEffectsFile(const EffectsFileDef& def, std::string* bytes, std::string* error) {
    if (!CheckEffects(def, error)) return false;
    ByteWriter out;
    out.U32(0);
    out.U32(kEffectsFileVersion);
    out.U32(0);
    size_t materialTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.materials.size()));
    size_t systemTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.particleSystems.size()));
    size_t emitterTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.emitters.size()));
    size_t effectTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.effects.size()));
    // Stays zero when there is no animation.
    size_t animationField = out.ReserveU32();

    // The material table must hold the records side by side, but each record
    // is written with its texture and parameter tables behind it: the table
    // is reserved here and filled with copies of the records written below.
    size_t materials = out.Position();
    out.PatchU32(materialTable, static_cast<uint32_t>(materials));
    out.Zeros(kEffectsMaterialRecordSize * def.materials.size());
    std::vector<size_t> writtenMaterials;
    // Each returned offset says where that record stands in out; the final loop reads the records
    // from there.
    for (const MaterialRecordDef& material : def.materials) writtenMaterials.push_back(WriteMaterialRecord(out, material));

    // Starts the particle systems on a multiple of four, whatever length the material data has.
    out.Align(4);
    out.PatchU32(systemTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> colorFields;
    for (const ParticleSystemDef& system : def.particleSystems) {
        colorFields.push_back(0);
        // The pointer into colorFields is used only during this call, so the next push_back may
        // reallocate.
        WriteParticleSystem(out, system, &colorFields.back());
    }
    for (size_t i = 0; i < def.particleSystems.size(); ++i) {
        // A system without colours still gets an offset, the current position, with a count of
        // zero.
        out.PatchU32(colorFields[i], static_cast<uint32_t>(out.Position()));
        for (const ParticleColorDef& color : def.particleSystems[i].colors) {
            out.U32(color.start);
            out.U32(color.end);
        }
    }

    out.PatchU32(emitterTable, static_cast<uint32_t>(out.Position()));
    for (const EmitterDef& emitter : def.emitters) WriteEmitter(out, emitter);

    out.PatchU32(effectTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> listFields;
    for (const EffectDef& effect : def.effects) {
        out.Name(effect.name, kEffectNameSize);
        listFields.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(effect.emitters.size()));
    }
    for (size_t i = 0; i < def.effects.size(); ++i) {
        // Each list starts where the one before it ends: after a list of 3 emitters, the next
        // begins 12 bytes further on.
        out.PatchU32(listFields[i], static_cast<uint32_t>(out.Position()));
        for (int emitter : def.effects[i].emitters) out.U32(static_cast<uint32_t>(emitter));
    }

    if (def.hasAnimation) {
        out.Align(4);
        std::string animation;
        // The block is built for the current position, so nothing may be appended between here and
        // Bytes.
        if (!BuildAnimData(def.animation, out.Position(), &animation, error)) return false;
        out.PatchU32(animationField, static_cast<uint32_t>(out.Position()));
        out.Bytes(animation);
    }

    *bytes = out.Data();
    // Fills the reserved table, record i going to materials + i * kEffectsMaterialRecordSize. This
    // must wait until the records are complete, and since source and target have equal length, no
    // offset in the file shifts.
    for (size_t i = 0; i < writtenMaterials.size(); ++i) {
        std::string record = bytes->substr(writtenMaterials[i], kEffectsMaterialRecordSize);
        bytes->replace(materials + i * kEffectsMaterialRecordSize, kEffectsMaterialRecordSize, record);
    }
    return true;
}

bool WriteEffectsFile(const std::string& path, const EffectsFileDef& def, std::string* error) {
    std::string bytes;
    if (!BuildEffectsFile(def, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    // Goes through Fail, so a null error is accepted here as well.
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
