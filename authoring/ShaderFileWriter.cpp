/*
 * Checks a shader definition and writes it as a header, a table of variants, a table of samplers
 * and then the source texts. The variant records come before the sources they point to, so their
 * offset fields are reserved, remembered in order and patched while the sources are appended.
 * Checking is finished before writing starts, which lets the counts be narrowed to single bytes
 * without loss.
 */
#include "authoring/ShaderFileWriter.h"

#include <cstdint>

#include "authoring/ByteWriter.h"

namespace {

constexpr size_t kNameSize = 32;
constexpr uint32_t kVersion = 9;
// Seven 4-byte values.
constexpr uint32_t kHeaderSize = 28;
// Three 32-byte names, two offset and size pairs of 8 bytes and eight single bytes: 96 + 16 + 8 =
// 120. It must match what BuildShaderFile writes, or the sampler table offset would be off.
constexpr uint32_t kVariantRecordSize = 120;

bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// At most 31 characters, so that a zero byte always ends the name within its field.
bool NameFits(const std::string& name) { return name.size() < kNameSize && name.find('\0') == std::string::npos; }

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

bool CheckVariant(const ShaderVariantDef& v, std::string* error) {
    for (const std::string* name : {&v.name, &v.vertexName, &v.fragmentName})
        if (!NameFits(*name)) return Fail(error, "name too long: " + *name);
    if (!InRange(v.texCoordSets, 0, 2) || !InRange(v.colorSets, 0, 2) || !InRange(v.boneInfluences, 0, 4))
        return Fail(error, "vertex layout counts out of range in variant " + v.name);
    if (!InRange(v.maxPointLights, 0, 8) || !InRange(v.maxSpotLights, 0, 8) || !InRange(v.maxDirectionalLights, 0, 8))
        return Fail(error, "light counts out of range in variant " + v.name);
    return true;
}

bool CheckSampler(const ShaderSamplerDef& s, std::string* error) {
    if (!NameFits(s.uniformName) || !NameFits(s.samplerName))
        return Fail(error, "sampler name too long: " + s.samplerName);
    // -1 is a valid value here, besides 0 and 1.
    if (!InRange(s.textureMatrixIndex, -1, 1))
        return Fail(error, "texture matrix index out of range: " + s.samplerName);
    return true;
}

}  // namespace

bool BuildShaderFile(const ShaderFileDef& shader, std::string* bytes, std::string* error) {
    for (const ShaderVariantDef& variant : shader.variants)
        if (!CheckVariant(variant, error)) return false;
    for (const ShaderSamplerDef& sampler : shader.samplers)
        if (!CheckSampler(sampler, error)) return false;

    ByteWriter out;
    uint32_t variantCount = static_cast<uint32_t>(shader.variants.size());
    uint32_t samplerCount = static_cast<uint32_t>(shader.samplers.size());
    out.U32(0);
    out.U32(kVersion);
    out.U32(0);
    out.U32(kHeaderSize);
    out.U32(variantCount);
    // The samplers follow the variants directly; with 2 variants they start at 28 + 240 = 268.
    out.U32(kHeaderSize + variantCount * kVariantRecordSize);
    out.U32(samplerCount);

    // Source offsets are known once the tables are written.
    std::vector<size_t> sourceFields;
    for (const ShaderVariantDef& variant : shader.variants) {
        out.Name(variant.name, kNameSize);
        // Two fields are remembered per variant, vertex before fragment. The loop that appends the
        // sources takes them in this same order, so changing one means changing the other.
        sourceFields.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(variant.vertexSource.size()));
        out.Name(variant.vertexName, kNameSize);
        sourceFields.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(variant.fragmentSource.size()));
        out.Name(variant.fragmentName, kNameSize);
        out.U8(static_cast<uint8_t>(variant.texCoordSets));
        out.U8(static_cast<uint8_t>(variant.colorSets));
        out.U8(static_cast<uint8_t>(variant.boneInfluences));
        out.U8(variant.receivesShadows ? 1 : 0);
        out.U8(static_cast<uint8_t>(variant.maxPointLights));
        out.U8(static_cast<uint8_t>(variant.maxSpotLights));
        out.U8(static_cast<uint8_t>(variant.maxDirectionalLights));
        out.U8(0);
    }
    for (const ShaderSamplerDef& sampler : shader.samplers) {
        out.Name(sampler.uniformName, kNameSize);
        out.Name(sampler.samplerName, kNameSize);
        // An index of -1 is stored as 0xFF. This single byte makes a sampler record 65 bytes, with
        // no padding between records.
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(sampler.textureMatrixIndex)));
    }
    size_t field = 0;
    for (const ShaderVariantDef& variant : shader.variants) {
        for (const std::string* source : {&variant.vertexSource, &variant.fragmentSource}) {
            // Sources are packed without terminator or padding, so a reader needs the size in the
            // record to find the end. An empty source still gets an offset, the current position,
            // with size 0.
            out.PatchU32(sourceFields[field++], static_cast<uint32_t>(out.Position()));
            out.Bytes(*source);
        }
    }
    *bytes = out.Data();
    return true;
}

bool WriteShaderFile(const std::string& path, const ShaderFileDef& shader, std::string* error) {
    std::string bytes;
    // An invalid definition returns here with the reason already set and no file written.
    if (!BuildShaderFile(shader, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
