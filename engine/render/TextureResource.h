#pragma once
// The renderer's texture (resource type 1): a texture object of the render
// back end (RenderBackend.h) with its size, format, filtering and wrapping,
// the part of it that holds the picture when it was padded to a power-of-two
// size, and its named sub-images.
//
// Made from a "qztex" file or block (TextureFile.h), from an Image, or
// around a GL texture made elsewhere (the render targets'). Devices without
// S3TC get DXT levels decoded to RGBA (format 125); devices without
// non-power-of-two textures get the next power of two per side. Main thread
// only, with the GL context current.

#include <cstddef>
#include <cstdint>

#include "engine/render/TextureFile.h"
#include "engine/resource/Resource.h"

class Image;

constexpr uint32_t kTextureResourceType = 1;
// Not a stored format: CreateFromImage takes the format from the image.
constexpr int kTextureFormatFromImage = 126;
// What software DXT decoding yields.
constexpr int kTextureFormatDecodedRGBA = 125;

class TextureResource : public Resource {
public:
    // The create function of type 1: a new texture with no GL texture; 84
    // bytes accounted.
    static Resource* Create(ResourceId id);

    // A texture from a qztex block inside the resource on top of the owner
    // stack, on its embedded id "auto"; a texture already alive on that id
    // is returned with a new reference. Fatal on a version other than 10.
    static TextureResource* LoadFromMemory(const uint8_t* data, size_t size);
    // A new texture named name on a transient id from the image, in format
    // (or kTextureFormatFromImage: 1 or 5 for Rgba8 with or without alpha, 7
    // for Rgb565, else 10 or 9); loaded on return. One reference for the caller.
    static TextureResource* CreateFromImage(const Image& image, const char* name, int format);
    // The image file at path as a texture named "auto", or null when the
    // file cannot be read.
    static TextureResource* CreateFromImageFile(const char* path);
    // Takes over the GL texture: one level, the given sizes (content: the
    // picture; width and height: the GL texture), format code, filter mode
    // and wrap, set on the texture with the previous binding put back. Named
    // "raw" on a transient id; the content's bytes are accounted; loaded on
    // return. One reference for the caller.
    static TextureResource* CreateFromGLTexture(uint32_t glTexture, int contentWidth, int contentHeight, int width,
                                                int height, int format, int filterMode, int wrap);

    // All fields 0, no GL texture.
    explicit TextureResource(ResourceId id);
    // Deletes the GL texture when there is one and frees the sub-images.
    ~TextureResource() override;

    uint32_t GetLoadFlags() override { return 1; }
    // The file's bytes as qztex data.
    void Load(DataBuffer* data) override;

    // Builds the GL texture from checked qztex data; a bad file is fatal
    // naming the texture. A TGA-stored level that does not decode leaves the
    // texture without GL texture and not loaded (logged).
    void LoadFromData(const uint8_t* data, size_t size);
    // One level from the image in format, which must suit the image:
    // "TextureResource: incompatible formats: texture %d, image %d/%d".
    void LoadFromImage(const Image& image, int format);

    // Index of the sub-image of that name ignoring case, or -1; a texture
    // without sub-images answers 0 for its own resource name.
    int FindSubImage(const char* name);
    const char* GetName();

    int width;  // of the GL texture, level 0
    int height;
    int contentWidth;  // of the picture inside it
    int contentHeight;
    int levelCount;
    int format;                  // TextureFormat code; after upload the format GL holds
    int wrap;                    // non-zero: repeat, else clamp to edge
    int filterMode;              // 0-3
    TextureSubImage* subImages;  // owned; sorted by name ignoring case
    int subImageCount;
    uint32_t glTexture;  // the back end's texture name; 0 when none

private:
    // Level `level` of raw data stored at storedWidth x storedHeight into the
    // bound texture, decoded or padded as the device needs.
    void UploadRawLevel(int level, const uint8_t* data, uint32_t size, int storedWidth, int storedHeight,
                        int fileFormat, int glFormat);
};

// ResourceManager::Load of a texture name (not waiting for it); fatal
// "TextureResource: %s is not a texture" when the name picks another type.
TextureResource* LoadTextureResource(const char* name);

// The GL texture's side for a picture side: the side itself with
// non-power-of-two support, else the next power of two from 2 up.
int TextureSideFor(int contentSide, bool nonPowerOfTwo);
