// Building the back end's texture from qztex data and from images.

#include <cstring>

#include "engine/core/Image.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureDecodeDXT.h"
#include "engine/render/TextureFormat.h"
#include "engine/render/TextureResource.h"

namespace {

uint32_t DeviceCaps() { return CurrentRenderBackend().GetTextureSupport(); }

// Clearing the lowest set bit leaves 0 only for a power of two: 64 & 63 is 0, 96 & 95 is 64. Zero
// and negatives are ruled out first.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// The format GL gets for a texture format on this device.
int GLSideFormat(int format) {
    uint32_t caps = DeviceCaps();
    // The sRGB bit is carried over: sRGB DXT3, 12 + 128 = 140, becomes 125 + 128 = 253.
    if (IsS3TCFormat(format) && (caps & kTextureSupportS3TC) == 0)
        return kTextureFormatDecodedRGBA | (format & kTextureFormatSRGB);
    if (IsPVRTCFormat(format) && (caps & kTextureSupportPVRTC) == 0) FatalError("TextureResource: PVRTC not supported");
    return format;
}

// A zeroed buffer of size bytes.
uint8_t* ZeroedBuffer(size_t size) {
    auto* buffer = static_cast<uint8_t*>(MemAlloc(size));
    std::memset(buffer, 0, size);
    return buffer;
}

// rows of rowBytes from source into the top-left of a zeroed buffer with
// rows of paddedRowBytes and paddedRows rows.
uint8_t* PadRows(const uint8_t* source, size_t rowBytes, int rows, size_t paddedRowBytes, int paddedRows) {
    // The source must fit: rowBytes up to paddedRowBytes and rows up to paddedRows, or the copy
    // runs past the buffer. The caller frees the result with MemFree.
    uint8_t* buffer = ZeroedBuffer(paddedRowBytes * static_cast<size_t>(paddedRows));
    for (int row = 0; row < rows; ++row) std::memcpy(buffer + row * paddedRowBytes, source + row * rowBytes, rowBytes);
    return buffer;
}

// Image to the 5-6-5 layout from its red, green and blue bytes.
void ConvertTo565(const Image& source, Image& target) {
    for (int32_t y = 0; y < source.height && y < target.height; ++y) {
        for (int32_t x = 0; x < source.width && x < target.width; ++x) {
            uint8_t rgba[4];
            source.GetPixel(rgba, x, y);
            // Keeps the top 5, 6 and 5 bits: (255, 128, 0) becomes 31 << 11 | 32 << 5 = 0xFC00.
            uint16_t packed = static_cast<uint16_t>((rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3);
            std::memcpy(target.PixelAt(x, y), &packed, 2);
        }
    }
}

bool Matches(const Image& image, int width, int height, int32_t imageFormat, bool hasAlpha) {
    if (image.width != width || image.height != height || image.format != imageFormat) return false;
    // Alpha matters only for grey, where it separates 8-bit from 16-bit pixels.
    return imageFormat != ImageFormat::Grey || (image.hasAlpha != 0) == hasAlpha;
}

// The image itself when it already is width x height in the format, else a
// new image of that size and format holding it at (0, 0), zero elsewhere.
Image* FitImage(Image* image, int width, int height, int32_t imageFormat, bool hasAlpha) {
    // The result may be the argument itself, so the caller must compare the two pointers before
    // deleting both.
    if (Matches(*image, width, height, imageFormat, hasAlpha)) return image;
    Image* fitted = Image::Create(width, height, imageFormat, hasAlpha);
    std::memset(fitted->pixels, 0, fitted->PixelDataSize());
    // Rgb565 targets fed from another layout take the packing loop; other pairs go through Blit.
    if (imageFormat == ImageFormat::Rgb565 && image->format != ImageFormat::Rgb565)
        ConvertTo565(*image, *fitted);
    else
        fitted->Blit(*image, 0, 0);
    return fitted;
}

void UploadImage(int level, const Image& image, int format) {
    CurrentRenderBackend().UploadBoundTextureLevel(level, image.width, image.height, format, image.pixels);
}

}  // namespace

// Expects an object that has no GL texture or sub-images yet, since both fields are simply
// overwritten. The header is checked before any field changes, the levels are uploaded to the
// bound texture one by one, and SetLoaded comes only when all of them are in.
void TextureResource::LoadFromData(const uint8_t* data, size_t size) {
    TextureFileHeader header;
    ReadTextureFileHeader(data, size, GetName(), header);
    int fileFormat = header.format;
    contentWidth = header.width;
    contentHeight = header.height;
    filterMode = header.filterMode;
    wrap = header.wrap;
    levelCount = header.levelCount;

    bool nonPowerOfTwo = (DeviceCaps() & kTextureSupportNonPowerOfTwo) != 0;
    bool raw = header.storage == kTextureStorageRaw;
    width = TextureSideFor(contentWidth, nonPowerOfTwo);
    height = TextureSideFor(contentHeight, nonPowerOfTwo);
    if (!nonPowerOfTwo && raw && (!IsPowerOfTwo(contentWidth) || !IsPowerOfTwo(contentHeight)))
        LogMessage("TextureResource: trying to load non-2^n raw texture on unsupporting hardware");

    // Done before the texture is created, so an unsupported PVRTC file stops with no GL texture
    // made.
    int glFormat = GLSideFormat(fileFormat);
    RenderBackend& backend = CurrentRenderBackend();
    // Later calls act on whatever texture is bound, and CreateBoundTexture changes that binding.
    // Both ways out of this function must therefore put the previous one back.
    uint32_t previous = backend.GetBoundTexture();
    glTexture = backend.CreateBoundTexture(levelCount);
    backend.SetBoundTextureSampling(filterMode, levelCount, wrap);

    int32_t imageFormat = 0;
    bool imageAlpha = false;
    if (!raw) ImageFormatForTexture(fileFormat, imageFormat, imageAlpha);
    for (int i = 0; i < levelCount; ++i) {
        TextureFileLevel level = GetTextureFileLevel(data, header, i);
        // Sides of the GL level, padding included. For 100 x 60 padded to 128 x 64, level 1 is 64
        // x 32 and holds a 50 x 30 picture.
        int w = TextureLevelSide(width, i);
        int h = TextureLevelSide(height, i);
        if (raw) {
            UploadRawLevel(i, level.data, level.size, TextureLevelSide(contentWidth, i),
                           TextureLevelSide(contentHeight, i), fileFormat, glFormat);
            continue;
        }
        Image* decoded = Image::Decode(level.data, level.size, ImageFileType::Tga);
        if (decoded == nullptr) {
            // Better the invalid texture than an upload of garbage.
            LogMessage("TextureResource: %s: level %d is not a readable TGA image", GetName(), i);
            backend.DeleteTexture(glTexture);
            // Zeroed so the destructor does not delete it again. Returning without SetLoaded makes
            // handles go on binding the invalid texture.
            glTexture = 0;
            backend.BindTexture(previous);
            return;
        }
        Image* fitted = FitImage(decoded, w, h, imageFormat, imageAlpha);
        UploadImage(i, *fitted, glFormat);
        // When the decoded image already fitted, both pointers are the same object and it must be
        // deleted once.
        if (fitted != decoded) delete fitted;
        delete decoded;
    }

    if (header.subImageCount > 0) {
        subImages = new TextureSubImage[header.subImageCount];
        for (int i = 0; i < header.subImageCount; ++i) ReadTextureSubImage(data, header, i, subImages[i]);
        subImageCount = header.subImageCount;
    }

    // Set before the sizes are added, so they count what GL holds: a 128 x 128 DXT1 level decoded
    // to RGBA adds 65536 bytes, not 8192.
    format = glFormat;
    for (int i = 0; i < levelCount; ++i)
        AddSize(kResourceMemoryMain, TextureImageSize(TextureLevelSide(width, i), TextureLevelSide(height, i), format));
    // Last, because TextureHandle::Bind and GetUvScale use the texture's fields as soon as it
    // counts as loaded.
    SetLoaded();
    backend.BindTexture(previous);
}

// Chooses among four routes: software decoding when the device lacks the format, PVRTC as it is, a
// direct upload when the sizes agree, and otherwise a padded copy. Needs width and height set and
// the texture bound.
void TextureResource::UploadRawLevel(int level, const uint8_t* data, uint32_t size, int storedWidth, int storedHeight,
                                     int fileFormat, int glFormat) {
    RenderBackend& backend = CurrentRenderBackend();
    int w = TextureLevelSide(width, level);
    int h = TextureLevelSide(height, level);
    bool padded = storedWidth != w || storedHeight != h;
    if (glFormat != fileFormat) {
        if (!IsS3TCFormat(fileFormat) || (glFormat & kTextureFormatCodeMask) != kTextureFormatDecodedRGBA)
            FatalError("TextureResource: failed to convert texture %d!", fileFormat);
        // Zeroed because the decoder is given the stored size as well as the larger target; pixels
        // outside the picture stay 0. The cast makes the product size_t from the start.
        uint8_t* rgba = ZeroedBuffer(static_cast<size_t>(w) * h * 4);
        DecodeDXTLevel(data, fileFormat, storedWidth, storedHeight, rgba, w, h);
        backend.UploadBoundTextureLevel(level, w, h, glFormat, rgba);
        MemFree(rgba);
        return;
    }
    if (IsPVRTCFormat(fileFormat)) {
        // PVRTC data is not laid out in rows of blocks, so PadRows cannot enlarge it.
        if (padded) FatalError("TextureResource: %s: PVRTC level %d cannot be padded", GetName(), level);
        // Never passes less than 32, the least TextureLevelByteSize gives for PVRTC; by bits alone
        // a 4 x 4 level would be 8 bytes.
        backend.UploadBoundCompressedTextureLevel(level, w, h, fileFormat, data,
                                                  static_cast<int>(size < 32 ? 32 : size));
        return;
    }
    if (!padded) {
        if (IsS3TCFormat(fileFormat))
            backend.UploadBoundCompressedTextureLevel(level, w, h, fileFormat, data, static_cast<int>(size));
        else
            backend.UploadBoundTextureLevel(level, w, h, fileFormat, data);
        return;
    }
    // The stored picture at the top left of the larger level, zero elsewhere.
    if (IsS3TCFormat(fileFormat)) {
        // Pads in whole blocks, 8 bytes each for DXT1 and 16 for the others. A 100 x 60 DXT1 level
        // is 15 rows of 25 blocks, 200 bytes each; they go into 16 rows of 256 bytes, 4096 in all,
        // the size passed to GL.
        size_t blockBytes = (fileFormat & kTextureFormatCodeMask) == 11 ? 8 : 16;
        uint8_t* blocks = PadRows(data, ((storedWidth + 3) / 4) * blockBytes, (storedHeight + 3) / 4,
                                  ((w + 3) / 4) * blockBytes, (h + 3) / 4);
        backend.UploadBoundCompressedTextureLevel(level, w, h, fileFormat, blocks,
                                                  static_cast<int>(TextureLevelByteSize(w, h, fileFormat)));
        MemFree(blocks);
        return;
    }
    // Divides evenly, because the 4-bit formats, 11, 26 and 27, have been handled above.
    size_t pixelBytes = static_cast<size_t>(TextureBitsPerPixel(fileFormat)) / 8;
    uint8_t* pixels = PadRows(data, storedWidth * pixelBytes, storedHeight, w * pixelBytes, h);
    backend.UploadBoundTextureLevel(level, w, h, fileFormat, pixels);
    MemFree(pixels);
}

// Checks that format and image agree before creating anything, since UploadImage hands over the
// pixels unconverted and a mismatch would make GL misread them. As in LoadFromData, the old
// binding returns at the end.
void TextureResource::LoadFromImage(const Image& image, int textureFormat) {
    bool alpha = image.hasAlpha != 0;
    bool suits;
    // Masked, so the sRGB form of a code is judged like the plain one. For 1 and 5 the image's
    // alpha flag is not looked at.
    switch (textureFormat & kTextureFormatCodeMask) {
        case 1:
        case 5:
            suits = image.format == ImageFormat::Rgba8;
            break;
        case 7:
            suits = image.format == ImageFormat::Rgb565 && !alpha;
            break;
        case 8:
        case 9:
            suits = image.format == ImageFormat::Grey && !alpha;
            break;
        case 10:
            suits = image.format == ImageFormat::Grey && alpha;
            break;
        default:
            FatalError("TextureResource: invalid texture format %d", textureFormat);
    }
    if (!suits)
        FatalError("TextureResource: incompatible formats: texture %d, image %d/%d", textureFormat, image.format,
                   alpha ? 1 : 0);

    // An image brings no sampling settings, so these are fixed: one level, filter mode 1, repeat.
    levelCount = 1;
    filterMode = 1;
    wrap = 1;
    format = textureFormat;
    contentWidth = image.width;
    contentHeight = image.height;
    bool nonPowerOfTwo = (DeviceCaps() & kTextureSupportNonPowerOfTwo) != 0;
    width = TextureSideFor(contentWidth, nonPowerOfTwo);
    height = TextureSideFor(contentHeight, nonPowerOfTwo);

    RenderBackend& backend = CurrentRenderBackend();
    uint32_t previous = backend.GetBoundTexture();
    glTexture = backend.CreateBoundTexture(levelCount);
    backend.SetBoundTextureSampling(filterMode, levelCount, wrap);
    if (image.width == width && image.height == height) {
        UploadImage(0, image, format);
    } else {
        // The caller's image is const, so padding happens in a local copy needed only for the
        // upload: 100 x 60 lands at the top left of 128 x 64 zeroed pixels.
        Image padded(width, height, image.format, alpha);
        std::memset(padded.pixels, 0, padded.PixelDataSize());
        padded.Blit(image, 0, 0);
        UploadImage(0, padded, format);
    }
    // Counts the padding too: 128 x 64 in format 1 adds 32768 bytes.
    AddSize(kResourceMemoryMain, TextureImageSize(width, height, format));
    SetLoaded();
    backend.BindTexture(previous);
}
