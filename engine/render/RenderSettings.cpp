/*
 * Brings the renderer up and down and brackets each frame. RenderInit fills global shader, texture
 * and material pointers in dependency order: a resource type is registered before anything of that
 * type is loaded, and a shader is loaded before the material made on it. RenderShutdown drops
 * those references, unregistering the texture and shader types only after the globals of that type
 * are gone. RenderBeginFrame and RenderEndFrame drive the statistics record, the backend and the
 * frame pool, and the end calls run in the reverse order of the begin calls.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Image.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"

ShaderResource* ErrorShader = nullptr;
ShaderResource* FlatShader = nullptr;
Material* DefaultFlatMaterial = nullptr;

RenderSettings::RenderSettings()
    : shaderDirectory(nullptr),
      errorShader("error.qzshader"),
      flatShader("flat.qzshader"),
      textureShader("texture.qzshader"),
      shadowMapShader("shadowMap.qzshader"),
      nullTexture(nullptr),
      invalidTexture(nullptr),
      minVertexShaderMajor(1),
      minVertexShaderMinor(3),
      minPixelShaderMajor(1),
      minPixelShaderMinor(3) {}

namespace {

ShaderResource* LoadShaderNow(const char* name) { return static_cast<ShaderResource*>(ResourceManager::LoadNow(name)); }

bool VersionAtLeast(int major, int minor, int minMajor, int minMinor) {
    return major > minMajor || (major == minMajor && minor >= minMinor);
}

// A texture by name that must be of the texture type; fatal with format otherwise.
TextureResource* LoadTexture(const char* name, const char* format) {
    Resource* resource = ResourceManager::Load(name);
    // The type held in the id is what makes the static_cast below valid. A resource of another
    // type is released first, then ends in the same fatal message as a failed load.
    if (resource == nullptr || GetResourceIdType(resource->id) != kTextureResourceType) {
        if (resource != nullptr) resource->Release();
        FatalError(format, name);
    }
    return static_cast<TextureResource*>(resource);
}

// Columns alternating every two pixels between magenta and green.
TextureResource* MakeInvalidPattern() {
    Image image(32, 32, ImageFormat::Rgba8, true);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // x % 4 is 0 or 1 for magenta and 2 or 3 for green, so x = 5 gives 1 and magenta. y
            // plays no part, which makes the stripes run the full height.
            image.SetPixel(x, y, (x % 4) < 2 ? PackColor(255, 0, 255, 255) : PackColor(0, 255, 0, 255));
        }
    }
    return TextureResource::CreateFromImage(image, "!invalid!", kTextureFormatFromImage);
}

// Takes the pointer by reference so that the caller's global itself becomes null. A null pointer
// is skipped, so releasing the same global twice does nothing the second time.
template <class T>
void ReleaseAndClear(T*& object) {
    if (object == nullptr) return;
    object->Release();
    object = nullptr;
}

}  // namespace

void RenderInit(const RenderSettings& settings) {
    RenderDevice* device = CurrentRenderDevice;
    if (device == nullptr) FatalError("render: need a device!");

    const char* const shaderExtensions[] = {"qzshader"};
    // The type has to be registered before the loads below, which create resources of it.
    ResourceType* shaderType =
        ResourceManager::RegisterType(kShaderResourceType, CreateShaderResource, shaderExtensions, 1);
    // Added ahead of the loads so that they can already search this directory; a null setting adds
    // none.
    if (settings.shaderDirectory != nullptr) shaderType->AddSearchDir(settings.shaderDirectory, 0);
    ErrorShader = LoadShaderNow(settings.errorShader);
    FlatShader = LoadShaderNow(settings.flatShader);
    TextureShader = LoadShaderNow(settings.textureShader);
    // From here on a shader that cannot be found is replaced by ErrorShader. The three loads above
    // run before that default exists; the shadow map shader is loaded with it in place.
    shaderType->SetDefault(ErrorShader);
    ShadowMapShader = LoadShaderNow(settings.shadowMapShader);

    if (!VersionAtLeast(device->vertexShaderMajor, device->vertexShaderMinor, settings.minVertexShaderMajor,
                        settings.minVertexShaderMinor) ||
        !VersionAtLeast(device->pixelShaderMajor, device->pixelShaderMinor, settings.minPixelShaderMajor,
                        settings.minPixelShaderMinor)) {
        // The fatal text carries no numbers, so the required versions go to the log first.
        LogMessage("render: insufficient shader support; need at least vertex %d.%d, pixel %d.%d",
                   settings.minVertexShaderMajor, settings.minVertexShaderMinor, settings.minPixelShaderMajor,
                   settings.minPixelShaderMinor);
        FatalError("Your video card is not supported: insufficient shader version(s)");
    }

    const char* const textureExtensions[] = {"tga", "png", "jpg", "qztex"};
    ResourceType* textureType =
        ResourceManager::RegisterType(kTextureResourceType, TextureResource::Create, textureExtensions, 4);

    // The RenderSettings constructor leaves this name null, so a caller that keeps the defaults
    // stops here.
    if (settings.nullTexture == nullptr) FatalError("TextureResource: not supported");
    TextureResource* nullTexture = LoadTexture(settings.nullTexture, "render: failed to load null texture %s");
    NullTextureHandle = TextureHandle::FromTexture(nullTexture);
    // Only the handle stays in a global, so the reference from the load is given back at once.
    // InvalidTexture below keeps its own until shutdown, because it also serves as the texture
    // type's default.
    nullTexture->Release();

    if (settings.invalidTexture != nullptr) {
        InvalidTexture = LoadTexture(settings.invalidTexture, "render: failed to load invalid texture %s");
    } else {
        InvalidTexture = MakeInvalidPattern();
    }
    InvalidTextureHandle = TextureHandle::FromTexture(InvalidTexture);
    textureType->SetDefault(InvalidTexture);
    ModelResource::RegisterType();

    // Needs FlatShader, so it cannot move above the shader loads.
    DefaultFlatMaterial = Material::CreateForShader(FlatShader, 1);
    DefaultFlatMaterial->SetCullMode(0);

    AcquireStandardDeclarations();
}

void RenderShutdown() {
    // The device still holds what it drew last with.
    if (CurrentRenderDevice != nullptr) CurrentRenderDevice->ReleaseResources();
    ModelResource::UnregisterType();
    // The material goes before FlatShader, on which it was created.
    ReleaseAndClear(DefaultFlatMaterial);
    ReleaseAndClear(NullTextureHandle);
    // The handle goes before the texture it was made from, and both before the texture type is
    // unregistered.
    ReleaseAndClear(InvalidTextureHandle);
    ReleaseAndClear(InvalidTexture);
    ResourceManager::UnregisterType(kTextureResourceType);
    ReleaseAndClear(ErrorShader);
    ReleaseAndClear(FlatShader);
    ReleaseAndClear(TextureShader);
    ReleaseAndClear(ShadowMapShader);
    ResourceManager::UnregisterType(kShaderResourceType);
    ReleaseStandardDeclarations();
}

bool RenderBeginFrame() {
    // Switching records first means that anything counted while the backend begins its frame lands
    // in the new frame's record.
    BeginRenderStatsFrame();
    CurrentRenderBackend().BeginFrame();
    RenderFramePool* pool = GetRenderFramePool();
    if (pool != nullptr) pool->ResetCurrent();
    return true;
}

void RenderEndFrame() {
    RenderFramePool* pool = GetRenderFramePool();
    // The pool may be absent, and then the frame runs without it. With one, it advances before the
    // backend ends the frame.
    if (pool != nullptr) pool->Advance();
    CurrentRenderBackend().EndFrame();
    // Comes last, so the record is still current for anything the backend counts while ending the
    // frame.
    EndRenderStatsFrame();
}
