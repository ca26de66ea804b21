#pragma once
// The engine's standard shader uniforms, addressed by id, and the vertex
// attribute names by vertex usage. Uniforms begin with "s", attributes with
// "v"; a program declares only those it uses.

enum ShaderUniformId {
    kUniformLocalMatrixList = 0,
    kUniformWorldMatrix = 1,  // the view matrix
    kUniformProjectionMatrix = 2,
    kUniformLocalToProjMatrix = 3,
    kUniformWorldToProjMatrix = 4,
    kUniformCameraPosition = 5,
    kUniformPositionScale = 6,
    kUniformTexCoordScale0 = 7,
    kUniformPointLightPosList = 8,
    kUniformPointLightDiffuseList = 9,
    kUniformPointLightSpecList = 10,
    kUniformNumPointLights = 11,
    kUniformSpotLightPosList = 12,
    kUniformSpotLightDirList = 13,
    kUniformSpotLightDiffuseList = 14,
    kUniformSpotLightSpecList = 15,
    kUniformNumSpotLights = 16,
    kUniformDirLightDirList = 17,
    kUniformDirLightDiffuseList = 18,
    kUniformDirLightSpecList = 19,
    kUniformHackAddToShadowMask = 20,
    kUniformNumDirLights = 21,
    kUniformGlobalAmbient = 22,
    kUniformDirAmbientColor = 23,
    kUniformAmbientColor = 24,
    kUniformDiffuseColor = 25,
    kUniformSpecularColor = 26,
    kUniformSpecularExponent = 27,
    kUniformMaterialAlpha = 28,
    kUniformFogColor = 29,
    kUniformFogParams = 30,
    kUniformUVTransformList = 31,
    kUniformShadowMatrix = 32,
    kUniformShadowColor = 33,
};
constexpr int kShaderUniformCount = 34;

// Uniform names by id.
extern const char* const ShaderUniformNames[kShaderUniformCount];
// Attribute names by vertex usage 0-9: "vPosition", "vNormal", ...
extern const char* const VertexAttributeNames[10];
