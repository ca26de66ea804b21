/*
 * Holds a shader with its textures, parameters and render state, and picks the shader binding and
 * variant to draw with. The factories all build on CreateForShader and then fill texture slots.
 * For drawing, GetBinding finds the binding for a vertex declaration and keeps it in the
 * material's list, and SelectVariant chooses between that binding's normal and shadow variants.
 * Both choices depend on CurrentRenderSceneView, so the same material can give different answers
 * from one view to the next.
 */
#include "engine/render/Material.h"

#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

Material::Material(ShaderResource* shader_)
    : shader(shader_),
      textureCount(0),
      ambientColor(kWhite),
      diffuseColor(kWhite),
      specularColor(kWhite),
      specularExponent(1.0f),
      alpha(1.0f),
      blendMode(0),
      cullMode(1),
      colorMask(15),
      depthWrite(kDepthWriteAuto),
      depthTest(2),
      alphaTest(0),
      alphaReference(0),
      polygonOffsetFactor(0.0f),
      polygonOffsetUnits(0.0f),
      lineWidth(1.0f),
      flags(kMaterialCastsShadows | kMaterialReceivesShadows),
      lightMask(-1) {
    // This reference is the material's own and is released by the destructor; callers keep or drop
    // theirs independently.
    shader->AddRef();
}

Material::~Material() {
    shader->Release();
    shader = nullptr;
    // Each list entry stands for one reference, taken in FindOrMakeBinding or Clone.
    for (ShaderBinding* binding : bindings) binding->Release();
    bindings.Clear();
    // Goes through every slot, not just the first textureCount.
    for (int i = kMaterialTextureSlots - 1; i >= 0; --i) textures[i].SetTexture(nullptr);
    parameters.entries.Clear();
}

Material* Material::CreateForShader(ShaderResource* shader, int blendMode) {
    Material* material = new Material(shader);
    material->blendMode = blendMode;
    return material;
}

Material* Material::CreateFromShaderFile(const char* shaderName, int blendMode) {
    Resource* resource = ResourceManager::Load(shaderName);
    // The type is checked before the static_cast below, which would accept any resource.
    if (GetResourceIdType(resource->id) != kShaderResourceType) {
        resource->Release();
        // The message uses the caller's name, since the resource may be gone after the release.
        FatalError("Material: %s is not a shader", shaderName);
    }
    Material* material = CreateForShader(static_cast<ShaderResource*>(resource), blendMode);
    // The material has its own reference to the shader, so the one from loading is dropped.
    resource->Release();
    return material;
}

// The caller's reference to the texture is left alone, unlike in CreateFromTextureFile, which
// releases the one it obtained itself.
Material* Material::CreateFromTexture(TextureHandle* texture, int blendMode) {
    Material* material = CreateForShader(TextureShader, blendMode);
    MaterialTexture* slot = material->AddTexture();
    slot->SetSampler(TextureShader, "color");
    slot->SetTexture(texture);
    return material;
}

Material* Material::CreateFromTextureFile(const char* path) {
    if (!HasExtension(path, "qztex") && !HasExtension(path, "png") && !HasExtension(path, "tga")) return nullptr;
    // The sampler is looked up before anything is made, so a fatal error strands nothing.
    const ShaderSampler* sampler = TextureShader->FindSampler("color");
    TextureHandle* texture = TextureHandle::FromName(path);
    Material* material = CreateForShader(TextureShader, kBlendOff);
    MaterialTexture* slot = material->AddTexture();
    slot->SetSamplerRecord(sampler);
    slot->SetTexture(texture);
    // Without a texture the material is still returned, with its slot taken but empty.
    if (texture != nullptr) texture->Release();
    return material;
}

// The copy shares the shader and bindings by reference and has its own parameter list and state.
// Fields are copied one by one, so a new member of Material must be added here or the copy keeps
// the constructor's default.
Material* Material::Clone() const {
    Material* copy = new Material(shader);
    copy->parameters.entries = parameters.entries;
    for (int i = 0; i < textureCount; ++i) copy->textures[i] = textures[i];
    copy->textureCount = textureCount;
    copy->ambientColor = ambientColor;
    copy->diffuseColor = diffuseColor;
    copy->specularColor = specularColor;
    copy->specularExponent = specularExponent;
    copy->alpha = alpha;
    copy->blendMode = blendMode;
    copy->cullMode = cullMode;
    copy->colorMask = colorMask;
    copy->depthWrite = depthWrite;
    copy->depthTest = depthTest;
    copy->alphaTest = alphaTest;
    copy->alphaReference = alphaReference;
    copy->polygonOffsetFactor = polygonOffsetFactor;
    copy->polygonOffsetUnits = polygonOffsetUnits;
    copy->lineWidth = lineWidth;
    copy->flags = flags;
    copy->lightMask = lightMask;
    for (ShaderBinding* binding : bindings) {
        // Both materials release their whole list when destroyed, so each shared binding needs a
        // second reference.
        binding->AddRef();
        copy->bindings.Append(binding);
    }
    return copy;
}

bool Material::IsLoaded() const {
    if (!shader->loaded || !shader->IsReady()) return false;
    for (int i = 0; i < textureCount; ++i) {
        const TextureHandle* handle = textures[i].texture;
        // An empty slot does not hold the material back; only a texture that exists and is not
        // ready does.
        if (handle == nullptr || handle->texture == nullptr) continue;
        if (!handle->texture->loaded || !handle->texture->IsReady()) return false;
    }
    return true;
}

MaterialTexture* Material::AddTexture() {
    if (textureCount >= kMaterialTextureSlots)
        FatalError("Material: no texture slot left in a material of shader %s", shader->GetName());
    // The slot counts as used from here on, even before a texture is set. The pointer leads into
    // the material itself and must not outlive it.
    return &textures[textureCount++];
}

// Looks in this material's list, then among existing bindings through ShaderBinding::Find, and
// makes a new one last. Two materials with the same shader and declaration can therefore share one
// binding. A found binding gains a reference, while a new one enters the list with the reference
// it was created with.
ShaderBinding* Material::FindOrMakeBinding(ShaderResource* bindingShader, VertexDeclaration* declaration) {
    for (ShaderBinding* binding : bindings)
        if (binding->shader == bindingShader && binding->declaration == declaration) return binding;
    ShaderBinding* binding = ShaderBinding::Find(bindingShader, declaration);
    if (binding != nullptr)
        binding->AddRef();
    else
        binding = new ShaderBinding(bindingShader, declaration);
    bindings.Append(binding);
    return binding;
}

ShaderBinding* Material::GetBinding(VertexDeclaration* declaration) {
    if (CurrentRenderSceneView != nullptr && CurrentRenderSceneView->shadowPass) return GetShadowBinding(declaration);
    return FindOrMakeBinding(shader, declaration);
}

ShaderBinding* Material::GetShadowBinding(VertexDeclaration* declaration) {
    // Shadow bindings sit in the same list as the ordinary ones; the shader is part of the match,
    // so the two are not confused.
    return FindOrMakeBinding(ShadowMapShader, declaration);
}

bool Material::MayReceiveShadows() const {
    return blendMode == kBlendOff && alphaTest == 0 && (flags & kMaterialReceivesShadows) != 0;
}

ShaderVariant* Material::SelectVariant(const ShaderBinding* binding) const {
    if (!MayReceiveShadows()) return binding->normal.variant;
    // With no current view the shadow variant is chosen, as if the view received shadows.
    if (CurrentRenderSceneView == nullptr || CurrentRenderSceneView->receiveShadows) return binding->shadow.variant;
    return binding->normal.variant;
}

bool Material::WritesDepth() const {
    // In automatic mode a blended material writes depth only if it multiplies with depth or uses
    // an alpha test; an explicit setting ignores both.
    if (depthWrite == kDepthWriteAuto)
        return blendMode == kBlendOff || blendMode == kBlendMultiplyDepth || alphaTest != 0;
    return depthWrite == kDepthWriteOn;
}
