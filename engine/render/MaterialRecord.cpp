#include "engine/render/MaterialRecord.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"

namespace {

constexpr int kShaderNameOffset = 12;
constexpr int kAmbientOffset = 76;
constexpr int kDiffuseOffset = 80;
constexpr int kSpecularOffset = 84;
constexpr int kExponentOffset = 88;
constexpr int kBlendOffset = 92;
constexpr int kCullOffset = 93;
constexpr int kDepthTestOffset = 94;
constexpr int kDepthWriteOffset = 95;
constexpr int kAlphaTestOffset = 96;
constexpr int kAlphaReferenceOffset = 97;
constexpr int kFlagsOffset = 100;
constexpr int kLightMaskOffset = 104;
constexpr int kTextureTableOffset = 108;
constexpr int kTextureCountOffset = 112;
constexpr int kParameterTableOffset = 116;
constexpr int kParameterCountOffset = 120;

constexpr int kTextureNameOffset = 32;
constexpr int kModeAOffset = 97;
constexpr int kModeBOffset = 98;
constexpr int kParameterValueOffset = 32;

[[noreturn]] void BadRecord(const char* fileName, const char* what) {
    FatalError("Material: bad record in %s (%s)", fileName, what);
}

bool Terminated(const uint8_t* field, int size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

void ReadMaterialRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize, const char* fileName,
                        MaterialRecordData* out) {
    const uint8_t* name = record + kShaderNameOffset;
    if (!Terminated(name, kMaterialShaderNameSize)) BadRecord(fileName, "shader name");
    std::memcpy(out->shaderName, name, kMaterialShaderNameSize);
    out->ambientColor = ReadLE32(record + kAmbientOffset);
    out->diffuseColor = ReadLE32(record + kDiffuseOffset);
    out->specularColor = ReadLE32(record + kSpecularOffset);
    out->specularExponent = ReadLEFloat(record + kExponentOffset);
    out->blendMode = ReadU8(record + kBlendOffset);
    out->cullMode = ReadU8(record + kCullOffset);
    out->depthTest = ReadU8(record + kDepthTestOffset);
    out->depthWrite = ReadU8(record + kDepthWriteOffset);
    out->alphaTest = ReadU8(record + kAlphaTestOffset);
    out->alphaReference = ReadU8(record + kAlphaReferenceOffset);
    out->flags = ReadLE32(record + kFlagsOffset);
    out->lightMask = ReadLE32(record + kLightMaskOffset);

    uint32_t textureOffset = ReadLE32(record + kTextureTableOffset);
    uint32_t textureCount = ReadLE32(record + kTextureCountOffset);
    if (!TableFits(textureOffset, textureCount, kMaterialTextureRecordSize, blobSize))
        BadRecord(fileName, "texture records");
    uint32_t parameterOffset = ReadLE32(record + kParameterTableOffset);
    int32_t parameterCount = ReadLEI32(record + kParameterCountOffset);
    if (parameterCount < 0) parameterCount = 0;
    if (!TableFits(parameterOffset, static_cast<uint32_t>(parameterCount), kMaterialParameterRecordSize, blobSize))
        BadRecord(fileName, "parameter records");

    out->textureRecordCount = static_cast<int>(textureCount);
    out->textureRecords = textureCount != 0 ? blob + textureOffset : nullptr;
    out->parameterRecordCount = parameterCount;
    out->parameterRecords = parameterCount != 0 ? blob + parameterOffset : nullptr;

    // Names are checked here, so that building the material later cannot stop halfway.
    for (int i = 0; i < out->textureRecordCount; ++i) {
        const uint8_t* texture = out->textureRecords + i * kMaterialTextureRecordSize;
        if (!Terminated(texture, kMaterialSamplerNameSize)) BadRecord(fileName, "sampler name");
        if (!Terminated(texture + kTextureNameOffset, kMaterialTextureNameSize)) BadRecord(fileName, "texture name");
    }
    for (int i = 0; i < out->parameterRecordCount; ++i) {
        const uint8_t* parameter = out->parameterRecords + i * kMaterialParameterRecordSize;
        if (!Terminated(parameter, kShaderParameterNameSize)) BadRecord(fileName, "parameter name");
    }
}

void ReadMaterialTextureRecord(const MaterialRecordData& data, int index, MaterialTextureRecord* out) {
    const uint8_t* texture = data.textureRecords + index * kMaterialTextureRecordSize;
    std::memcpy(out->samplerName, texture, kMaterialSamplerNameSize);
    std::memcpy(out->textureName, texture + kTextureNameOffset, kMaterialTextureNameSize);
    out->modeA = static_cast<int8_t>(ReadU8(texture + kModeAOffset));
    out->modeB = static_cast<int8_t>(ReadU8(texture + kModeBOffset));
}

void ReadMaterialParameterRecord(const MaterialRecordData& data, int index, ShaderParameter* out) {
    const uint8_t* parameter = data.parameterRecords + index * kMaterialParameterRecordSize;
    std::memcpy(out->name, parameter, kShaderParameterNameSize);
    for (int i = 0; i < 4; ++i) out->value[i] = ReadLEFloat(parameter + kParameterValueOffset + 4 * i);
}
