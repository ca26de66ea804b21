/*
 * Decodes the fixed-size material record and its texture and parameter tables into plain structs,
 * copying names and numbers through a reader limited to one record at a time. ReadMaterialRecord
 * comes first: it settles that both tables lie in the blob and that the names end inside their
 * fields, and leaves pointers to the tables in MaterialRecordData. The two readers for single
 * table records rely on that and test nothing themselves. Since the pointers lead into the blob,
 * it has to outlive the MaterialRecordData.
 */
#include "engine/render/MaterialRecord.h"

#include <cstring>

#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"

namespace {

constexpr int kShaderNameOffset = 12;
constexpr int kFlagsOffset = 100;

[[noreturn]] void BadRecord(const char* fileName, const char* what) {
    FatalError("Material: bad record in %s (%s)", fileName, what);
}

// The names are later handled as C strings, so a field filled to its last byte would be read past
// its end. A 64-byte shader name can therefore hold 63 characters at most.
bool Terminated(const char* field, int size) { return std::memchr(field, 0, static_cast<size_t>(size)) != nullptr; }

}  // namespace

void ReadMaterialRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize, const char* fileName,
                        MaterialRecordData* out) {
    ByteReader stored(record, kMaterialRecordSize);
    stored.Seek(kShaderNameOffset);
    // The name ends at 12 + 64 = 76, where the ambient colour starts, so the reads up to byte 97
    // follow on without another seek.
    stored.Bytes(out->shaderName, kMaterialShaderNameSize);
    if (!Terminated(out->shaderName, kMaterialShaderNameSize)) BadRecord(fileName, "shader name");
    out->ambientColor = stored.U32();
    out->diffuseColor = stored.U32();
    out->specularColor = stored.U32();
    out->specularExponent = stored.F32();
    out->blendMode = stored.U8();
    out->cullMode = stored.U8();
    out->depthTest = stored.U8();
    out->depthWrite = stored.U8();
    out->alphaTest = stored.U8();
    out->alphaReference = stored.U8();
    stored.Seek(kFlagsOffset);
    out->flags = stored.U32();
    out->lightMask = stored.U32();
    uint32_t textureOffset = stored.U32();
    uint32_t textureCount = stored.U32();
    uint32_t parameterOffset = stored.U32();
    int32_t parameterCount = stored.I32();

    // A count that passes is at most blobSize / 99, which is why the cast to int further down does
    // not turn it negative.
    if (!TableFits(textureOffset, textureCount, kMaterialTextureRecordSize, blobSize))
        BadRecord(fileName, "texture records");
    // Clamped before the cast to unsigned: -1 would otherwise become 4294967295 records and fail
    // the table test.
    if (parameterCount < 0) parameterCount = 0;
    if (!TableFits(parameterOffset, static_cast<uint32_t>(parameterCount), kMaterialParameterRecordSize, blobSize))
        BadRecord(fileName, "parameter records");

    out->textureRecordCount = static_cast<int>(textureCount);
    // An empty table gets a null pointer whatever its stored offset; the count of 0 keeps loops
    // from using it.
    out->textureRecords = textureCount != 0 ? blob + textureOffset : nullptr;
    out->parameterRecordCount = parameterCount;
    out->parameterRecords = parameterCount != 0 ? blob + parameterOffset : nullptr;

    // Names are checked here, so that building the material later cannot stop halfway.
    for (int i = 0; i < out->textureRecordCount; ++i) {
        MaterialTextureRecord texture;
        // The reader finds its table through out, so the pointers and counts have to be stored
        // before this loop.
        ReadMaterialTextureRecord(*out, i, &texture);
        if (!Terminated(texture.samplerName, kMaterialSamplerNameSize)) BadRecord(fileName, "sampler name");
        if (!Terminated(texture.textureName, kMaterialTextureNameSize)) BadRecord(fileName, "texture name");
    }
    for (int i = 0; i < out->parameterRecordCount; ++i) {
        ShaderParameter parameter;
        ReadMaterialParameterRecord(*out, i, &parameter);
        if (!Terminated(parameter.name, kShaderParameterNameSize)) BadRecord(fileName, "parameter name");
    }
}

void ReadMaterialTextureRecord(const MaterialRecordData& data, int index, MaterialTextureRecord* out) {
    // The index must be from 0 to textureRecordCount - 1. Records are packed without padding:
    // record 2 starts 2 * 99 = 198 bytes into the table.
    ByteReader texture(data.textureRecords + index * kMaterialTextureRecordSize, kMaterialTextureRecordSize);
    texture.Bytes(out->samplerName, kMaterialSamplerNameSize);
    texture.Bytes(out->textureName, kMaterialTextureNameSize);
    out->modeA = texture.I8();
    out->modeB = texture.I8();
}

void ReadMaterialParameterRecord(const MaterialRecordData& data, int index, ShaderParameter* out) {
    // The same rule for the index holds here; record 3 starts at 3 * 48 = 144.
    const uint8_t* record = data.parameterRecords + index * kMaterialParameterRecordSize;
    ByteReader parameter(record, kMaterialParameterRecordSize);
    parameter.Bytes(out->name, kShaderParameterNameSize);
    for (float& value : out->value) value = parameter.F32();
}
