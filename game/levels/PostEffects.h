#pragma once
// The full-screen passes of the depth-of-field frame path and their shader
// parameters. The frame path draws the 3D scene into a colour and a depth
// target, runs RenderDepthToAlphaPass with the depth texture (the colour
// target still bound, no depth target), then, with the back buffer bound
// and cleared, RenderDepthOfFieldPass with the colour texture. Main thread
// only, with the renderer started.

class Material;
class TextureHandle;

// Loads "depthToAlpha.qzshader" and "depthOfField.qzshader" (through
// InitEnvironmentLibrary); the parameters go back to their start values:
// depth (0, 0, 0, 0), brightness (1, 0, 0, 0).
void InitPostEffects();
// Releases the two materials and the two shaders.
void ShutdownPostEffects();

// Depth parameters "sDepthParams" = (near, far, focus distance, 1 / max(0.01, range)).
void SetDepthOfFieldParams(float zNear, float zFar, float focusDistance, float range);
// Brightness parameters "sBrightnessParams" = (scale ^ 2.2, offset ^ 2.2, 0, 0).
void SetBrightnessParams(float scale, float offset);
// Four floats each.
const float* GetDepthOfFieldParams();
const float* GetBrightnessParams();

// One full-screen quad with the depth material (created on first use:
// blending off, the texture on the sampler "depth", alpha written alone,
// no depth test or write, no culling) and "sInvScreenSize" = 1 / the current target's
// size, "sDepthParams" = the depth parameters: the blur amount of each pixel
// goes to the target's alpha.
void RenderDepthToAlphaPass(TextureHandle* depthTexture);
// The same with the composite material (sampler "color", every colour
// written) and "sInvScreenSize" alone: the colour texture blurred by its alpha.
void RenderDepthOfFieldPass(TextureHandle* colorTexture);

// The materials, null before their pass first ran.
Material* GetDepthToAlphaMaterial();
Material* GetDepthOfFieldMaterial();
