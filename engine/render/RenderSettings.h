#pragma once
// The renderer's start-up and shutdown, and the frame bracket.
//
// RenderInit registers the shader, texture and model resource types, loads the
// standard shaders, the null and invalid textures, makes the default flat
// material and acquires the standard vertex declarations; RenderShutdown
// releases them. A frame is RenderBeginFrame ... RenderEndFrame; scenes
// are drawn inside it. Main thread only.

class Material;
class ShaderResource;

struct RenderSettings {
    // Defaults: the standard shader file names, no shader directory, no
    // textures named, minimum shader versions 1.3.
    RenderSettings();

    const char* shaderDirectory;
    const char* errorShader;
    const char* flatShader;
    const char* textureShader;
    const char* shadowMapShader;
    const char* nullTexture;     // required
    const char* invalidTexture;  // optional: a generated pattern without it
    int minVertexShaderMajor;
    int minVertexShaderMinor;
    int minPixelShaderMajor;
    int minPixelShaderMinor;
};

// Fatal "render: need a device!" without a render device; fatal on a
// shader version below the minimum and on a null texture that cannot load.
void RenderInit(const RenderSettings& settings);
void RenderShutdown();

// Switches the statistics record, begins the device frame (presenting the
// previous one) and resets the frame pool's current pool; true.
bool RenderBeginFrame();
// Advances the frame pool, ends the device frame, no statistics record.
void RenderEndFrame();

// The shader returned for any shader that cannot be found, and the
// untextured one; null outside RenderInit ... RenderShutdown.
extern ShaderResource* ErrorShader;
extern ShaderResource* FlatShader;
// On FlatShader, alpha blending, no culling.
extern Material* DefaultFlatMaterial;
