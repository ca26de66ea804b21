#pragma once
// The standard shaders that materials are made on without naming one:
// TextureShader for materials from a texture, ShadowMapShader for every
// draw of a shadow pass. Each holds a reference while set; null until the
// renderer has loaded them.

class ShaderResource;

extern ShaderResource* TextureShader;
extern ShaderResource* ShadowMapShader;
