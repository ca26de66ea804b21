#pragma once
// Writes the 124-byte material record that model, scene, menu and effects
// files embed, with its texture and parameter tables behind it. Offsets in
// the record count from the start of the data block (the blob) the record
// is written into.

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;

struct MaterialTextureDef {
    std::string samplerName;  // at most 31 characters
    std::string textureName;  // at most 64 characters; "" or "NULL" for none
    int modeA = 0;            // signed bytes
    int modeB = 0;
};

struct MaterialParameterDef {
    std::string name;  // at most 31 characters
    float value[4] = {0, 0, 0, 0};
};

struct MaterialRecordDef {
    std::string shaderName;               // at most 63 characters
    uint32_t ambientColor = 0xFFFFFFFFu;  // packed RGBA, red in the lowest byte
    uint32_t diffuseColor = 0xFFFFFFFFu;  // its alpha byte is the material alpha
    uint32_t specularColor = 0xFFFFFFFFu;
    float specularExponent = 1.0f;
    int blendMode = 0;
    int cullMode = 1;
    int depthTest = 2;
    int depthWrite = 0;
    int alphaTest = 0;
    int alphaReference = 0;
    uint32_t flags = 48;
    uint32_t lightMask = 0xFFFFFFFFu;
    std::vector<MaterialTextureDef> textures;
    std::vector<MaterialParameterDef> parameters;
};

// Appends the record at the writer's position, then its texture and
// parameter records; the tables' offsets are positions in the writer, so
// the writer's bytes are the blob. Returns the record's offset.
size_t WriteMaterialRecord(ByteWriter& writer, const MaterialRecordDef& material);

// A blob holding only the material: the record at offset 0, then its tables.
std::string BuildMaterialBlob(const MaterialRecordDef& material);
