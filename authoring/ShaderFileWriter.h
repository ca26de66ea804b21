#pragma once
// Writes shader files ("qzshader", version 9): GLSL sources per variant,
// the counts each variant is chosen by, and the sampler table.

#include <string>
#include <vector>

struct ShaderVariantDef {
    std::string name;          // at most 31 characters
    std::string vertexName;    // source names, for messages; at most 31 characters
    std::string vertexSource;  // GLSL text, stored without a terminator
    std::string fragmentName;
    std::string fragmentSource;
    int texCoordSets = 0;    // 0-2
    int colorSets = 0;       // 0-2
    int boneInfluences = 0;  // per vertex, 0-4
    bool receivesShadows = false;
    int maxPointLights = 0;  // 0-8 each
    int maxSpotLights = 0;
    int maxDirectionalLights = 0;
};

struct ShaderSamplerDef {
    std::string uniformName;      // the sampler uniform in the sources; at most 31 characters
    std::string samplerName;      // the name materials use; at most 31 characters
    int textureMatrixIndex = -1;  // entry of "sUVTransformList", or -1
};

struct ShaderFileDef {
    std::vector<ShaderVariantDef> variants;
    std::vector<ShaderSamplerDef> samplers;
};

// The file's bytes: header, variant records, sampler records, then the
// sources. False, with a reason in *error, when a name does not fit its
// field or a count is out of its range.
bool BuildShaderFile(const ShaderFileDef& shader, std::string* bytes, std::string* error);

// Builds and writes the file at path; false with a reason in *error.
bool WriteShaderFile(const std::string& path, const ShaderFileDef& shader, std::string* error);
