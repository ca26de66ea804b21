/*
 * Defines the two shared standard shader pointers, which start out null.
 */
#include "engine/render/StandardShaders.h"

ShaderResource* TextureShader = nullptr;
ShaderResource* ShadowMapShader = nullptr;
