#include "engine/render/TextureHandleLookup.h"

#include "engine/platform/FatalError.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/resource/ResourceManager.h"

namespace {

TextureResource* DefaultTexture() {
    ResourceType* type = ResourceManager::GetType(kTextureResourceType);
    return type != nullptr ? static_cast<TextureResource*>(type->defaultResource) : nullptr;
}

}  // namespace

TextureHandle* FindTextureHandle(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    // A name from a file may carry any extension; only a texture may sit in a handle.
    if (resource == nullptr || GetResourceIdType(resource->id) != kTextureResourceType) {
        if (resource != nullptr) resource->Release();
        FatalError("Material: %s is not a texture", name);
    }
    TextureHandle* handle = TextureHandle::FromTexture(static_cast<TextureResource*>(resource));
    // The handle took its own reference in its constructor, so this gives back only the load's.
    resource->Release();
    return handle;
}

void BindTextureHandle(const TextureHandle* handle, TextureUnit* unit) {
    // The handle itself must not be null; only its texture may be.
    TextureResource* texture = handle->texture;
    if (texture == nullptr || !texture->loaded) texture = DefaultTexture();
    unit->SetTexture(texture);
}
