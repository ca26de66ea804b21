/*
 * Holds the name tables for shader uniforms and vertex attributes, where position in the array
 * identifies an entry.
 */
#include "engine/render/ShaderUniforms.h"

// More names than kShaderUniformCount would not compile, while fewer would leave null pointers at
// the end, so the count and the list must change together.
const char* const ShaderUniformNames[kShaderUniformCount] = {
    "sLocalMatrixList",     "sWorldMatrix",     "sProjectionMatrix", "sLocalToProjMatrix",   "sWorldToProjMatrix",
    "sCameraPosition",      "sPositionScale",   "sTexCoordScale0",   "sPointLightPosList",   "sPointLightDiffuseList",
    "sPointLightSpecList",  "sNumPointLights",  "sSpotLightPosList", "sSpotLightDirList",    "sSpotLightDiffuseList",
    "sSpotLightSpecList",   "sNumSpotLights",   "sDirLightDirList",  "sDirLightDiffuseList", "sDirLightSpecList",
    "sHackAddToShadowMask", "sNumDirLights",    "sGlobalAmbient",    "sDirAmbientColor",     "sAmbientColor",
    "sDiffuseColor",        "sSpecularColor",   "sSpecularExponent", "sMaterialAlpha",       "sFogColor",
    "sFogParams",           "sUVTransformList", "sShadowMatrix",     "sShadowColor",
};

// Order matters: vPosition is entry 0 and vWeights entry 9.
const char* const VertexAttributeNames[10] = {
    "vPosition",  "vNormal", "vTangent", "vBitangent", "vTexCoord0",
    "vTexCoord1", "vColor0", "vColor1",  "vIndices",   "vWeights",
};
