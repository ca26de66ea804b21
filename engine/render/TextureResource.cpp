/*
 * Creates texture objects from each source and finds their sub-images; the GL upload itself is
 * done by LoadFromData and LoadFromImage. Each factory picks an id, constructs an empty object on
 * it and fills it before returning, while Create leaves the object empty until Load gets the
 * file's bytes. The object owns its GL texture and sub-image array, and the destructor frees both.
 */
#include "engine/render/TextureResource.h"

#include <strings.h>

#include "engine/core/Image.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureFormat.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"

namespace {

// What the create function accounts for a texture object.
constexpr int kTextureObjectSize = 84;

}  // namespace

int TextureSideFor(int contentSide, bool nonPowerOfTwo) {
    if (nonPowerOfTwo) return contentSide;
    // Counts in 64 bits so the shift cannot overflow: 100 gives 128, 1 gives 2, and a side above
    // 2^30 reaches 2^31, which no int holds, and gives -1.
    int64_t side = 2;
    while (side < contentSide) side <<= 1;
    return side > 0x7FFFFFFF ? -1 : static_cast<int>(side);
}

TextureResource* LoadTextureResource(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    // A data file may name any file where a texture is wanted.
    if (resource != nullptr && GetResourceIdType(resource->id) != kTextureResourceType)
        FatalError("TextureResource: %s is not a texture", name);
    // Null passes through unchecked. The load's reference goes on to the caller, who must release
    // it.
    return static_cast<TextureResource*>(resource);
}

Resource* TextureResource::Create(ResourceId id) {
    TextureResource* texture = new TextureResource(id);
    // Accounted here and not in the constructor, so the factories that call new themselves do not
    // add these bytes.
    texture->AddSize(kResourceMemoryMain, kTextureObjectSize);
    return texture;
}

TextureResource* TextureResource::LoadFromMemory(const uint8_t* data, size_t size) {
    // Checked before the lookup, so a block of the wrong version is fatal even when a texture is
    // already alive on the id.
    CheckTextureFileVersion(data, size, "auto");
    ScopedResourceId id("auto", kTextureResourceType, kScopedResourceIdEmbedded);
    Resource* existing = ResourceManager::GetResource(id.Get());
    if (existing != nullptr) {
        // The caller gets a reference of its own on either path and releases the result the same
        // way.
        existing->AddRef();
        return static_cast<TextureResource*>(existing);
    }
    TextureResource* texture = new TextureResource(id.Get());
    texture->LoadFromData(data, size);
    return texture;
}

TextureResource* TextureResource::CreateFromImage(const Image& image, const char* name, int format) {
    // These choices must stay in step with the switch in LoadFromImage: grey with alpha becomes
    // 10, which it takes only for grey with alpha.
    if (format == kTextureFormatFromImage) {
        if (image.format == ImageFormat::Rgba8)
            format = image.hasAlpha != 0 ? 1 : 5;
        else if (image.format == ImageFormat::Rgb565)
            format = 7;
        else
            format = image.hasAlpha != 0 ? 10 : 9;
    }
    ScopedResourceId id(name, kTextureResourceType, kScopedResourceIdTransient);
    TextureResource* texture = new TextureResource(id.Get());
    texture->LoadFromImage(image, format);
    return texture;
}

TextureResource* TextureResource::CreateFromImageFile(const char* path) {
    Image* image = Image::Load(path);
    if (image == nullptr) return nullptr;
    TextureResource* texture = CreateFromImage(*image, "auto", kTextureFormatFromImage);
    delete image;
    return texture;
}

TextureResource* TextureResource::CreateFromGLTexture(uint32_t glTexture, int contentWidth, int contentHeight,
                                                      int width, int height, int format, int filterMode, int wrap) {
    ScopedResourceId id("raw", kTextureResourceType, kScopedResourceIdTransient);
    TextureResource* texture = new TextureResource(id.Get());
    // From here the object owns the GL texture, and the destructor deletes it.
    texture->glTexture = glTexture;
    texture->contentWidth = contentWidth;
    texture->contentHeight = contentHeight;
    texture->width = width;
    texture->height = height;
    texture->levelCount = 1;
    texture->format = format;
    texture->filterMode = filterMode;
    texture->wrap = wrap;

    RenderBackend& backend = CurrentRenderBackend();
    uint32_t previous = backend.GetBoundTexture();
    backend.BindTexture(glTexture);
    backend.SetBoundTextureSampling(filterMode, 1, wrap);
    backend.BindTexture(previous);

    // Counts the picture, not the GL texture around it: 100 x 60 in 128 x 64 at 32 bits adds 24000
    // bytes, not 32768.
    texture->AddSize(kResourceMemoryMain, TextureImageSize(contentWidth, contentHeight, format));
    texture->SetLoaded();
    return texture;
}

TextureResource::TextureResource(ResourceId id_)
    : Resource(id_),
      width(0),
      height(0),
      contentWidth(0),
      contentHeight(0),
      levelCount(0),
      format(0),
      wrap(0),
      filterMode(0),
      subImages(nullptr),
      subImageCount(0),
      glTexture(0) {}

TextureResource::~TextureResource() {
    // Zero also after a failed load, which has already deleted its texture.
    if (glTexture != 0) CurrentRenderBackend().DeleteTexture(glTexture);
    delete[] subImages;
}

void TextureResource::Load(DataBuffer* data) {
    CheckTextureFileVersion(data->data, data->used, GetName());
    // The bytes are needed only during this call: levels are uploaded and sub-image records copied
    // into an array of the texture's own.
    LoadFromData(data->data, data->used);
}

int TextureResource::FindSubImage(const char* name) {
    // This 0 means the whole picture and must not be used as an index, as subImages is null here.
    if (subImageCount == 0) return strcasecmp(name, GetName()) == 0 ? 0 : -1;
    return FindTextureSubImage(subImages, subImageCount, name);
}

const char* TextureResource::GetName() { return GetDatabaseRecord()->name; }
