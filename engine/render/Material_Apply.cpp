// A material's state handed to the render device for one draw.

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureUnit.h"

namespace {

// Shifts out the lowest byte first, so 0x80FF0000 gives 0, 0, 255, 128: full blue at half alpha.
void UnpackColor(uint32_t rgba, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(rgba >> (8 * i));
}

// The group's location of a sampler, by its index among the shader's; -1
// for one the binding does not track.
int SamplerLocation(const ShaderBindingGroup& group, const ShaderResource* shader, const ShaderSampler* sampler) {
    // Matches by address, not by name: the slot has to point into this shader's own sampler array,
    // and a copy of the record would give -1.
    for (int i = 0; i < shader->samplerCount && i < kMaterialTextureSlots; ++i)
        if (&shader->samplers[i] == sampler) return group.samplerLocations[i];
    return -1;
}

}  // namespace

// In a shadow pass this sets the shader and the depth and raster states at the end; otherwise
// colours, blending, textures and shadow maps go in between.
void Material::Apply(const ShaderBinding* binding) {
    RenderDevice* device = CurrentRenderDevice;
    RenderBackend& backend = CurrentRenderBackend();
    const RenderSceneView* scene = CurrentRenderSceneView;
    int cull = cullMode;
    // Comes before the AllocTextureUnit calls below, which hand out units for this draw.
    backend.ResetTextureUnits();
    if (scene != nullptr && scene->shadowPass) {
        // The binding is the shadow-map shader's; only depth matters, and
        // front faces are culled against shadow acne.
        device->SetShader(binding->normal.variant);
        cull = kCullFront;
    } else {
        const bool sceneReceives = scene != nullptr && scene->receiveShadows;
        // The shadow group needs both the material and the scene to receive shadows. SelectVariant
        // has to choose by the same conditions, as it reports the variant used here.
        const ShaderBindingGroup& group = MayReceiveShadows() && sceneReceives ? binding->shadow : binding->normal;
        uint8_t color[4];
        device->SetShader(group.variant);
        UnpackColor(ambientColor, color);
        device->SetMaterialAmbient(color);
        UnpackColor(diffuseColor, color);
        device->SetMaterialDiffuse(color);
        UnpackColor(specularColor, color);
        device->SetMaterialSpecular(color, specularExponent);
        device->SetMaterialAlpha(alpha);
        device->SetFixedFunctionFlags(flags);
        device->SetLightMask(static_cast<uint32_t>(lightMask));
        device->SetBlendMode(blendMode);
        device->SetColorWriteMask(colorMask);
        device->SetAlphaTest(alphaTest, alphaReference);
        for (int i = 0; i < textureCount; ++i) {
            const MaterialTexture& slot = textures[i];
            if (slot.sampler == nullptr) continue;
            TextureUnit* unit = backend.AllocTextureUnit(SamplerLocation(group, shader, slot.sampler));
            // Without a unit the slot is passed over along with its matrix, and the remaining
            // slots still get their turn.
            if (unit == nullptr) continue;
            if (slot.texture != nullptr) slot.texture->Bind(*unit);
            // Only matrix indices 0 and 1 are sent; with another value the slot's matrix has no
            // effect on the draw.
            if (slot.sampler->textureMatrixIndex == 0 || slot.sampler->textureMatrixIndex == 1)
                device->SetUVTransform(slot.sampler->textureMatrixIndex, slot.matrix);
        }
        // The chosen variant is asked as well, so that shadow maps are bound only for a shader
        // that takes them.
        if (MayReceiveShadows() && group.variant->receivesShadows && sceneReceives)
            backend.BindShadowMaps(group.shadowMapLocation);
    }
    // The states from here on are set in both passes; of these, only the cull mode differs in a
    // shadow pass.
    device->SetDepthWrite(WritesDepth());
    device->SetPolygonOffset(polygonOffsetFactor, polygonOffsetUnits);
    device->SetCullMode(cull);
    device->SetDepthTest(depthTest);
    device->SetLineWidth(lineWidth);
    // An empty list still clears parameters a previous material left behind.
    if (!parameters.IsEmpty() || !device->materialParameters.IsEmpty())
        device->SetMaterialParameters(parameters.entries);
}
