/*
 * Draws the two full-screen passes that give a finished scene its depth of field. InitPostEffects
 * loads the shaders and resets the parameters, each pass builds its material on its first run and
 * reuses it afterwards, and ShutdownPostEffects releases them all. The parameters are plain
 * globals, so they can be set at any time and the depth pass picks up its own when it next runs.
 */
#include "game/levels/PostEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/resource/ResourceManager.h"

namespace {

constexpr char kDepthShaderName[] = "depthToAlpha.qzshader";
constexpr char kCompositeShaderName[] = "depthOfField.qzshader";
constexpr int kColorMaskAlpha = 8;
constexpr float kMinFocusRange = 0.01f;
constexpr float kBrightnessGamma = 2.2f;

ShaderResource* g_depthShader = nullptr;
ShaderResource* g_compositeShader = nullptr;
Material* g_depthMaterial = nullptr;
Material* g_compositeMaterial = nullptr;
float g_depthParams[4] = {0.0f, 0.0f, 0.0f, 0.0f};
float g_brightnessParams[4] = {1.0f, 0.0f, 0.0f, 0.0f};

ShaderResource* LoadShader(const char* name) { return static_cast<ShaderResource*>(ResourceManager::LoadNow(name)); }

// The sampler's texture is the first one added, which is why the passes later fill textures[0].
Material* MakePassMaterial(ShaderResource* shader, const char* sampler) {
    Material* material = Material::CreateForShader(shader, kBlendOff);
    material->AddTexture()->SetSampler(shader, sampler);
    material->SetDepthTest(0);
    material->SetDepthWrite(kDepthWriteOff);
    // The projection runs y downwards, which turns the quad's winding: with
    // back faces culled nothing would be drawn at all.
    material->SetCullMode(0);
    return material;
}

// Without a device, or with an empty target, the inverse is 0 instead of a division by zero. A
// 1280 by 720 target gives about 0.00078 and 0.00139.
void SetInvScreenSize(Material* material) {
    GLRenderDevice* device = CurrentGLRenderDevice();
    int width = device != nullptr ? device->GetTargetWidth() : 0;
    int height = device != nullptr ? device->GetTargetHeight() : 0;
    const float inverse[4] = {width > 0 ? 1.0f / static_cast<float>(width) : 0.0f,
                              height > 0 ? 1.0f / static_cast<float>(height) : 0.0f, 0.0f, 0.0f};
    material->SetParameter("sInvScreenSize", inverse);
}

// One quad over the unit square, which the projection maps onto the target.
void DrawFullScreen(Material* material) {
    RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    const float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawQuad(Matrix4::Identity, rect, material, 0xFFFFFFFFu);
    scene.End();
}

// Takes the pointer by reference to null it, so a second shutdown does nothing and the passes can
// tell that their shader is gone.
template <class T>
void ReleaseAndClear(T*& object) {
    if (object == nullptr) return;
    object->Release();
    object = nullptr;
}

}  // namespace

void InitPostEffects() {
    g_depthShader = LoadShader(kDepthShaderName);
    g_compositeShader = LoadShader(kCompositeShaderName);
    const float depth[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float brightness[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    std::copy(depth, depth + 4, g_depthParams);
    std::copy(brightness, brightness + 4, g_brightnessParams);
}

void ShutdownPostEffects() {
    ReleaseAndClear(g_depthMaterial);
    ReleaseAndClear(g_compositeMaterial);
    ReleaseAndClear(g_depthShader);
    ReleaseAndClear(g_compositeShader);
}

// The reciprocal is capped at 100: a range of 5 gives 0.2, while 0 or a negative range counts as
// 0.01.
void SetDepthOfFieldParams(float zNear, float zFar, float focusDistance, float range) {
    g_depthParams[0] = zNear;
    g_depthParams[1] = zFar;
    g_depthParams[2] = focusDistance;
    g_depthParams[3] = 1.0f / std::max(kMinFocusRange, range);
}

// With the gamma exponent 1 stays 1 and 0 stays 0, but 0.5 becomes about 0.218. Neither value may
// be negative, since pow with this fractional exponent would then give NaN.
void SetBrightnessParams(float scale, float offset) {
    g_brightnessParams[0] = std::pow(scale, kBrightnessGamma);
    g_brightnessParams[1] = std::pow(offset, kBrightnessGamma);
    g_brightnessParams[2] = 0.0f;
    g_brightnessParams[3] = 0.0f;
}

const float* GetDepthOfFieldParams() { return g_depthParams; }

const float* GetBrightnessParams() { return g_brightnessParams; }

void RenderDepthToAlphaPass(TextureHandle* depthTexture) {
    // Before InitPostEffects, or after shutdown, the pass draws nothing.
    if (g_depthShader == nullptr) return;
    if (g_depthMaterial == nullptr) {
        g_depthMaterial = MakePassMaterial(g_depthShader, "depth");
        g_depthMaterial->SetColorMask(kColorMaskAlpha);
    }
    // Texture, target size and parameters can change between frames, so they are set on every call
    // and not once with the material.
    g_depthMaterial->textures[0].SetTexture(depthTexture);
    SetInvScreenSize(g_depthMaterial);
    g_depthMaterial->SetParameter("sDepthParams", g_depthParams);
    DrawFullScreen(g_depthMaterial);
}

void RenderDepthOfFieldPass(TextureHandle* colorTexture) {
    if (g_compositeShader == nullptr) return;
    if (g_compositeMaterial == nullptr) g_compositeMaterial = MakePassMaterial(g_compositeShader, "color");
    g_compositeMaterial->textures[0].SetTexture(colorTexture);
    SetInvScreenSize(g_compositeMaterial);
    DrawFullScreen(g_compositeMaterial);
}

Material* GetDepthToAlphaMaterial() { return g_depthMaterial; }

Material* GetDepthOfFieldMaterial() { return g_compositeMaterial; }
