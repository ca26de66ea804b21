/*
 * Looks up the bits a pixel takes for a format code and derives an image's byte size from them; an
 * unlisted code is fatal in both.
 */
#include "engine/render/TextureFormat.h"

#include <cstdint>

#include "engine/platform/os/FatalError.h"

int TextureBitsPerPixel(int format) {
    int code = format & kTextureFormatCodeMask;
    switch (code) {
        case 1:
        case 3:
        case 5:
        case 124:
        case 125:
        case 18:
        case 19:
        case 20:
        case 22:
            return 32;
        case 7:
        case 10:
            return 16;
        case 8:
        case 9:
        case 12:
        case 13:
            return 8;
        case 11:
        case 26:
        case 27:
            return 4;
        default:
            FatalError("render: invalid texture format %d", code);
    }
}

int TextureImageSize(int width, int height, int format) {
    // In 64 bits: a large texture must not wrap before the division.
    int64_t bits = static_cast<int64_t>(width) * TextureBitsPerPixel(format) * height;
    // The cast back to int holds for file sides: 16384 x 16384 at 32 bits is 2^30 bytes.
    return static_cast<int>(bits / 8);
}
