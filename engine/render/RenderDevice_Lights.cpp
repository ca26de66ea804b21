// The scene's lights as the device keeps them between flushes.

#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderStats.h"

namespace {

constexpr float kInvisibleLevel = 1.0f / 255.0f;

// True when neither colour reaches one step of an 8-bit channel.
bool IsTooDim(const RenderLight& light) {
    float intensity = light.GetIntensity();
    const float* diffuse = light.GetDiffuseColor();
    const float* specular = light.GetSpecularColor();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(diffuse[i] * intensity) >= kInvisibleLevel) return false;
        if (std::fabs(specular[i] * intensity) >= kInvisibleLevel) return false;
    }
    return true;
}

void NoteLightCount(int32_t& most, int count) {
    if (count > most) most = count;
}

}  // namespace

void RenderDevice::ClearLights() {
    pointLights.Empty();
    spotLights.Empty();
    directionalLights.Empty();
    dirty |= kDirtyLights;
}

void RenderDevice::AddLight(RenderLight* light) {
    if (IsTooDim(*light)) return;
    RenderStats* stats = CurrentRenderStats;
    switch (light->GetKind()) {
        case kPointLight:
            pointLights.Append(light);
            if (stats != nullptr) NoteLightCount(stats->pointLights, pointLights.Num());
            break;
        case kSpotLight:
            spotLights.Append(light);
            if (stats != nullptr) NoteLightCount(stats->spotLights, spotLights.Num());
            break;
        case kDirectionalLight:
            // Materials bind the shadow maps of the leading lights, so the
            // casters come first, the latest in front.
            if (light->HasShadowMap())
                directionalLights.Insert(0, light);
            else
                directionalLights.Append(light);
            if (stats != nullptr) NoteLightCount(stats->directionalLights, directionalLights.Num());
            break;
        default:
            break;
    }
    dirty |= kDirtyLights;
}
