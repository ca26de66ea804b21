#pragma once
// The 124-byte material record that model, scene, menu and effects files
// embed, with its texture and parameter tables.
//
// Offsets in the record are relative to the start of the data block (the
// blob) that the embedding file passes along. Record (little-endian):
// shader name char[64] at 12; ambient, diffuse, specular colours (packed
// RGBA, red lowest) at 76, 80, 84; specular exponent f32 at 88; blend,
// cull, depth test, depth write, alpha test, alpha reference as bytes 92-97;
// flags u32 at 100; light mask u32 at 104; texture records offset and count
// (u32) at 108 and 112; parameter records offset (u32) and count (i32) at
// 116 and 120. Bytes 0-11 and 98-99 are not read.
// Texture record, 99 bytes: sampler name char[32], texture name char[65],
// mode A i8, mode B i8. Parameter record, 48 bytes: name char[32], 4 f32.

#include <cstddef>
#include <cstdint>

#include "engine/render/ShaderParameter.h"

constexpr int kMaterialRecordSize = 124;
constexpr int kMaterialTextureRecordSize = 99;
constexpr int kMaterialParameterRecordSize = 48;
constexpr int kMaterialShaderNameSize = 64;
constexpr int kMaterialSamplerNameSize = 32;
constexpr int kMaterialTextureNameSize = 65;

// The fields of one record, checked against the blob.
struct MaterialRecordData {
    char shaderName[kMaterialShaderNameSize];
    uint32_t ambientColor;
    uint32_t diffuseColor;
    uint32_t specularColor;
    float specularExponent;
    int blendMode;
    int cullMode;
    int depthTest;
    int depthWrite;
    int alphaTest;
    int alphaReference;
    uint32_t flags;
    uint32_t lightMask;
    const uint8_t* textureRecords;  // inside the blob; null when there are none
    int textureRecordCount;
    const uint8_t* parameterRecords;  // inside the blob; null when there are none
    int parameterRecordCount;         // a negative count in the file reads as none
};

struct MaterialTextureRecord {
    char samplerName[kMaterialSamplerNameSize];
    char textureName[kMaterialTextureNameSize];
    int modeA;  // signed bytes, carried as they are
    int modeB;
};

// Reads the record (kMaterialRecordSize bytes at record, which the caller
// has checked) and checks every name and table against the blob of
// blobSize bytes. Nothing is allocated, so a bad record stops before
// anything is built: fatal "Material: bad record in %s (%s)" with fileName
// when a name has no terminator or a table lies outside the blob.
void ReadMaterialRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize, const char* fileName,
                        MaterialRecordData* out);
// Texture record index of a record read by ReadMaterialRecord.
void ReadMaterialTextureRecord(const MaterialRecordData& data, int index, MaterialTextureRecord* out);
// Parameter record index of a record read by ReadMaterialRecord.
void ReadMaterialParameterRecord(const MaterialRecordData& data, int index, ShaderParameter* out);
