// Decoding TGA data. Every size is counted in 64 bits and checked against
// the bytes given before anything is read, so that a damaged or hostile
// file can only fail, never read or write outside its buffers.

#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/TgaHeader.h"

namespace {

// How one stored pixel is laid out.
enum class TgaPixelKind {
    kBgr24,
    kBgra32,
    kGrey8,
    kGreyAlpha16,
};

// The stored layout for the wanted format, or false when the combination
// cannot be decoded.
bool ChooseKind(const TgaHeader& header, int32_t format, TgaPixelKind* kind) {
    // A 32-bit file is accepted whatever its alpha bits say; StorePixel writes 255 when the header
    // declares none.
    if (format == ImageFormat::Rgba8) {
        if (header.pixelDepth == 32)
            *kind = TgaPixelKind::kBgra32;
        else if (header.pixelDepth == 24)
            *kind = TgaPixelKind::kBgr24;
        else
            return false;
        return true;
    }
    if (format == ImageFormat::Grey) {
        // Depth and alpha bits must agree because DecodeTga sizes grey pixels from the alpha bits:
        // 2 bytes with alpha, 1 without. StorePixel writes by kind, so a mismatch would make it
        // write past each pixel.
        if (header.pixelDepth == 16 && header.AlphaBits() == 8)
            *kind = TgaPixelKind::kGreyAlpha16;
        else if (header.pixelDepth == 8 && header.AlphaBits() == 0)
            *kind = TgaPixelKind::kGrey8;
        else
            return false;
        return true;
    }
    return false;
}

// Writes exactly one destination pixel; the caller has already checked that the stored bytes are
// there.
void StorePixel(uint8_t* out, const uint8_t* stored, TgaPixelKind kind, bool hasAlpha) {
    switch (kind) {
        case TgaPixelKind::kBgra32:
            out[0] = stored[2];
            out[1] = stored[1];
            out[2] = stored[0];
            out[3] = hasAlpha ? stored[3] : 255;
            break;
        case TgaPixelKind::kBgr24:
            out[0] = stored[2];
            out[1] = stored[1];
            out[2] = stored[0];
            out[3] = 255;
            break;
        case TgaPixelKind::kGrey8:
            out[0] = stored[0];
            break;
        case TgaPixelKind::kGreyAlpha16:
            out[0] = stored[0];
            out[1] = stored[1];
            break;
    }
}

bool DecodeUncompressed(Image* image, const uint8_t* data, uint64_t available, TgaPixelKind kind,
                        uint32_t storedBytes) {
    const uint64_t pixelCount = static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height);
    // One check covers the whole loop, which has no tests of its own. Extra bytes after the pixels
    // are ignored.
    if (pixelCount * storedBytes > available) return false;
    uint8_t* out = image->pixels;
    const bool hasAlpha = image->hasAlpha != 0;
    for (uint64_t i = 0; i < pixelCount; ++i) {
        StorePixel(out, data, kind, hasAlpha);
        out += image->bytesPerPixel;
        data += storedBytes;
    }
    return true;
}

bool DecodeRunLength(Image* image, const uint8_t* data, uint64_t available, TgaPixelKind kind, uint32_t storedBytes) {
    const uint64_t pixelCount = static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height);
    const bool hasAlpha = image->hasAlpha != 0;
    uint8_t* out = image->pixels;
    uint64_t done = 0;
    uint64_t position = 0;
    while (position < available && done < pixelCount) {
        const uint8_t packet = data[position++];
        // The low seven bits hold the count less one, the top bit marks a repeat. At 3 bytes per
        // pixel, 0x83 is four pixels from 3 data bytes, and 0x03 is four pixels from 12.
        const uint64_t count = (packet & 127u) + 1u;
        // A packet may run on into the next row, but one that exceeds the image fails instead of
        // being cut short.
        if (count > pixelCount - done) return false;
        const bool repeated = (packet & 0x80) != 0;
        const uint64_t packetBytes = repeated ? storedBytes : count * storedBytes;
        // position never exceeds available, so the subtraction can't wrap around.
        if (packetBytes > available - position) return false;
        for (uint64_t i = 0; i < count; ++i) {
            StorePixel(out, data + position + (repeated ? 0 : i * storedBytes), kind, hasAlpha);
            out += image->bytesPerPixel;
        }
        position += packetBytes;
        done += count;
    }
    // Data that end early leave done short, and the decode fails.
    return done == pixelCount;
}

}  // namespace

void Image::FlipForTgaOrigin(const TgaHeader& header) {
    if (!header.IsTopDown()) FlipVertical();
}

Image* DecodeTga(const uint8_t* bytes, size_t size, int32_t format) {
    TgaHeader header;
    if (!ReadTgaHeader(&header, bytes, size)) return nullptr;
    const uint64_t dataStart = kTgaHeaderSize + header.idLength;
    // The identification field lies between header and pixels. This test also keeps size -
    // dataStart below from wrapping around.
    if (dataStart > size) return nullptr;
    if (header.colorMapType != 0) return nullptr;
    if (header.width == 0 || header.height == 0 || header.width > kTgaMaxSide || header.height > kTgaMaxSide)
        return nullptr;

    // The low three bits drop the run-length flag, so types 2 and 10 both count as colour. Any
    // other type is tried as grey, and ChooseKind then judges it by depth.
    if (format == -1) format = (header.imageType & 7) == kTgaTypeColour ? ImageFormat::Rgba8 : ImageFormat::Grey;
    const bool hasAlpha = header.AlphaBits() >= 1;
    TgaPixelKind kind;
    if (!ChooseKind(header, format, &kind)) return nullptr;
    const uint64_t imageBytes =
        static_cast<uint64_t>(header.width) * header.height * ImageBytesPerPixel(format, hasAlpha);
    // Checked before the image is created, so a small file claiming huge sides can't cause a huge
    // allocation.
    if (imageBytes > kTgaMaxImageBytes) return nullptr;

    Image* image = new Image(header.width, header.height, format, hasAlpha);
    // ChooseKind has let through depths of 8, 16, 24 and 32 only, so the division is exact.
    const uint32_t storedBytes = header.pixelDepth / 8u;
    const uint8_t* data = bytes + dataStart;
    const uint64_t available = size - dataStart;
    const bool decoded = header.IsRunLength() ? DecodeRunLength(image, data, available, kind, storedBytes)
                                              : DecodeUncompressed(image, data, available, kind, storedBytes);
    if (!decoded) {
        delete image;
        return nullptr;
    }
    // The decoders store rows in file order, so the flip has to wait until the pixels are
    // complete.
    image->FlipForTgaOrigin(header);
    return image;
}
