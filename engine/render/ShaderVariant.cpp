/*
 * Fills a shader variant from its record in a shader file, and answers location and size queries
 * for a variant that has no back-end program.
 */
#include "engine/render/ShaderVariant.h"

#include <cstring>

#include "engine/core/Str.h"

ShaderVariant::ShaderVariant(ShaderResource* shader_, int id_)
    : shader(shader_),
      id(id_),
      name{},
      attributeMask(0),
      texCoordSets(0),
      colorSets(0),
      boneInfluences(0),
      receivesShadows(0),
      maxPointLights(0),
      maxSpotLights(0),
      maxDirectionalLights(0) {}

void ShaderVariant::SetFromRecord(const uint8_t* record) {
    // The stored name need not end within its field.
    char stored[kShaderVariantNameSize + 1] = {};
    // The extra zero byte is never overwritten, so a name that fills all 32 bytes still ends
    // before StrCopy reads it.
    std::memcpy(stored, record, kShaderVariantNameSize);
    StrCopy(name, stored, kShaderVariantNameSize);
    // Single unsigned bytes, so each count is 0 to 255.
    texCoordSets = record[112];
    colorSets = record[113];
    boneInfluences = record[114];
    receivesShadows = record[115] != 0 ? 1 : 0;
    maxPointLights = record[116];
    maxSpotLights = record[117];
    maxDirectionalLights = record[118];
}

int ShaderVariant::GetUniformLocation(const char* /*uniformName*/) const { return -1; }

int ShaderVariant::GetSize(int /*which*/) const { return 0; }
