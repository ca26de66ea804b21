/*
 * Stores pictures in four pixel layouts and builds the whole-image operations on one pair of
 * helpers, ReadPixel and WritePixel, which translate a stored pixel to and from channel bytes.
 * GetPixel and SetPixel add the address from PixelAt. Blit uses them when the two layouts differ,
 * ApplyGamma when the channels are not floats, and Convert reaches them through Blit. Allocate
 * sets the size, format and bytesPerPixel together, and the pixel offsets are computed from those
 * fields, so it must run before pixels are touched.
 */
#include "engine/core/Image.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Memory.h"

namespace {

[[noreturn]] void InvalidFormat(int32_t format) { FatalError("image: invalid color format %d", format); }

// A channel on the 0..1 scale back to a byte: x 255, truncated, clamped.
// NaN counts as 0.
uint8_t UnitToByte(float value) {
    float scaled = value * 255.0f;
    // The test is negated because comparisons with NaN are false: scaled <= 0 would let NaN reach
    // the cast, where its conversion is undefined. The next test keeps values too big for a byte
    // from the cast too. In between, 0.5 gives 127.5 and is stored as 127.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint8_t>(scaled);
}

void ReadPixel(const uint8_t* pixel, int32_t format, bool hasAlpha, uint8_t out[4]) {
    switch (format) {
        case ImageFormat::Rgba8:
            memcpy(out, pixel, 4);
            return;
        case ImageFormat::Grey:
            out[0] = out[1] = out[2] = pixel[0];
            // Without alpha a grey pixel is a single byte, so pixel[1] would belong to the next
            // pixel or lie past the end of the data.
            out[3] = hasAlpha ? pixel[1] : 255;
            return;
        case ImageFormat::Rgb565: {
            // Assembled low byte first whatever the host's byte order: bytes 0x00, 0xF8 give
            // 0xF800, which is red 31 with green and blue 0.
            uint32_t word = pixel[0] | pixel[1] << 8;
            // The raw field values, not scaled to 0..255.
            out[0] = static_cast<uint8_t>(word >> 11);
            out[1] = static_cast<uint8_t>((word >> 5) & 63);
            out[2] = static_cast<uint8_t>(word & 31);
            out[3] = 255;
            return;
        }
        case ImageFormat::RgbaFloat: {
            float channels[4];
            memcpy(channels, pixel, sizeof channels);
            for (int i = 0; i < 4; ++i) out[i] = UnitToByte(channels[i]);
            return;
        }
        default:
            InvalidFormat(format);
    }
}

void WritePixel(uint8_t* pixel, int32_t format, bool hasAlpha, uint32_t color) {
    const uint32_t r = color & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = (color >> 16) & 0xFF;
    const uint32_t a = color >> 24;
    switch (format) {
        case ImageFormat::Rgba8:
            pixel[0] = static_cast<uint8_t>(r);
            pixel[1] = static_cast<uint8_t>(g);
            pixel[2] = static_cast<uint8_t>(b);
            pixel[3] = static_cast<uint8_t>(a);
            return;
        case ImageFormat::Grey:
            // The sum is at most 765 and the division truncates: 10, 20, 31 add up to 61 and store
            // 20.
            pixel[0] = static_cast<uint8_t>((r + g + b) / 3);
            if (hasAlpha) pixel[1] = static_cast<uint8_t>(a);
            return;
        case ImageFormat::Rgb565: {
            // Only the low bits of each channel survive, so reading a pixel and
            // writing it back gives the same word.
            uint32_t word = ((r << 11) + ((g & 63) << 5) + (b & 31)) & 0xFFFF;
            // The 0xFFFF mask above has already cut red to five bits: r = 33 shifts to 0x10800, is
            // kept as 0x0800 and reads back as 1. The low byte goes first, as ReadPixel expects.
            pixel[0] = static_cast<uint8_t>(word);
            pixel[1] = static_cast<uint8_t>(word >> 8);
            return;
        }
        case ImageFormat::RgbaFloat: {
            const float channels[4] = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
            memcpy(pixel, channels, sizeof channels);
            return;
        }
        default:
            InvalidFormat(format);
    }
}

uint32_t PackBytes(const uint8_t rgba[4]) { return PackColor(rgba[0], rgba[1], rgba[2], rgba[3]); }

}  // namespace

uint32_t ImageBytesPerPixel(int32_t format, bool hasAlpha) {
    switch (format) {
        case ImageFormat::Grey:
            return hasAlpha ? 2 : 1;
        case ImageFormat::Rgb565:
            return 2;
        case ImageFormat::Rgba8:
            return 4;
        case ImageFormat::RgbaFloat:
            return 16;
        default:
            InvalidFormat(format);
    }
}

Image::Image() : pixels(nullptr), bytesPerPixel(0), width(0), height(0), hasAlpha(0), format(-1) {}

// Delegating to the default constructor first makes pixels null, which Allocate asserts.
Image::Image(int32_t newWidth, int32_t newHeight, int32_t newFormat, bool newHasAlpha) : Image() {
    Allocate(newWidth, newHeight, newFormat, newHasAlpha);
}

Image::~Image() { FreePixels(); }

Image* Image::Create(int32_t width, int32_t height, int32_t format, bool hasAlpha) {
    return new Image(width, height, format, hasAlpha);
}

// An image that already holds pixels needs FreePixels first, or the old array would leak. The
// array is allocated last because PixelDataSize reads the fields set just before it.
void Image::Allocate(int32_t newWidth, int32_t newHeight, int32_t newFormat, bool newHasAlpha) {
    assert(pixels == nullptr);
    assert(newWidth >= 0 && newHeight >= 0);
    bytesPerPixel = ImageBytesPerPixel(newFormat, newHasAlpha);
    width = newWidth;
    height = newHeight;
    hasAlpha = newHasAlpha ? 1 : 0;
    format = newFormat;
    pixels = new uint8_t[PixelDataSize()];
}

// Clearing the pointer lets the destructor or a later Allocate follow. The size and format fields
// keep their values, so PixelDataSize still reports the old size.
void Image::FreePixels() {
    delete[] pixels;
    pixels = nullptr;
}

// The sides are widened before multiplying: 50000 x 50000 is already more than a 32-bit int can
// hold.
size_t Image::PixelDataSize() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel; }

uint8_t* Image::PixelAt(int32_t x, int32_t y) {
    assert(x >= 0 && x < width && y >= 0 && y < height);
    // With width 10 and 4 bytes per pixel, (3, 2) is pixel 23 and starts at byte 92.
    return pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * bytesPerPixel;
}

const uint8_t* Image::PixelAt(int32_t x, int32_t y) const { return const_cast<Image*>(this)->PixelAt(x, y); }

void Image::GetPixel(uint8_t out[4], int32_t x, int32_t y) const {
    ReadPixel(PixelAt(x, y), format, hasAlpha != 0, out);
}

void Image::SetPixel(int32_t x, int32_t y, uint32_t color) { WritePixel(PixelAt(x, y), format, hasAlpha != 0, color); }

void Image::Fill(uint32_t color) {
    if (format == ImageFormat::Rgb565) FatalError("image: can't fill color format %d", format);
    // Room for the largest pixel, four floats. WritePixel encodes the colour once and the loop
    // repeats those bytes. An image without a format stops in WritePixel, so the loop never steps
    // by zero.
    uint8_t pixel[16];
    WritePixel(pixel, format, hasAlpha != 0, color);
    const size_t size = PixelDataSize();
    for (size_t offset = 0; offset < size; offset += bytesPerPixel) memcpy(pixels + offset, pixel, bytesPerPixel);
}

void Image::Blit(const Image& source, int32_t x, int32_t y) {
    assert(x >= 0 && y >= 0);
    // The far edges are summed in 64 bits so that a large x or y can't overflow. For width 100, x
    // = 90 and a source 32 wide, right is 122 and columns becomes 10. A start beyond an edge gives
    // zero or less and copies nothing.
    const int64_t right = static_cast<int64_t>(x) + source.width;
    const int64_t bottom = static_cast<int64_t>(y) + source.height;
    const int64_t columns = (right < width ? right : width) - x;
    const int64_t rows = (bottom < height ? bottom : height) - y;
    if (columns <= 0 || rows <= 0) return;

    // The alpha flag changes the pixel size for grey alone, so other formats can copy bytes even
    // when the flags differ.
    const bool sameLayout = format == source.format && (format != ImageFormat::Grey || hasAlpha == source.hasAlpha);
    if (sameLayout) {
        const size_t rowBytes = static_cast<size_t>(columns) * bytesPerPixel;
        // memmove allows the two ranges to overlap, as they can when source is this image and y is
        // 0.
        for (int32_t row = 0; row < rows; ++row) memmove(PixelAt(x, y + row), source.PixelAt(0, row), rowBytes);
        return;
    }
    // Each pixel passes through four bytes here, so float sources are clamped and cut to 8 bits,
    // and an Rgb565 source hands over its raw fields.
    uint8_t rgba[4];
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            source.GetPixel(rgba, column, row);
            SetPixel(x + column, y + row, PackBytes(rgba));
        }
    }
}

void Image::FlipVertical() {
    if (height < 2 || width == 0) return;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    uint8_t* scratch = static_cast<uint8_t*>(MemAlloc(rowBytes));
    // The indexes meet in the middle: with height 5, rows 0 and 4 then 1 and 3 are swapped, and
    // row 2 stays.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        memcpy(scratch, PixelAt(0, top), rowBytes);
        memcpy(PixelAt(0, top), PixelAt(0, bottom), rowBytes);
        memcpy(PixelAt(0, bottom), scratch, rowBytes);
    }
    MemFree(scratch);
}

// Writes alpha in place at a fixed offset in each pixel: byte 3 for Rgba8, byte 12 for floats. The
// float is stored without clamping, and hasAlpha is not changed.
void Image::SetAlpha(float alpha) {
    const size_t size = PixelDataSize();
    switch (format) {
        case ImageFormat::Rgba8: {
            const uint8_t byte = UnitToByte(alpha);
            for (size_t offset = 3; offset < size; offset += 4) pixels[offset] = byte;
            return;
        }
        case ImageFormat::RgbaFloat:
            for (size_t offset = 12; offset < size; offset += 16) memcpy(pixels + offset, &alpha, sizeof alpha);
            return;
        case ImageFormat::Rgb565:
            return;
        case ImageFormat::Grey:
            FatalError("image: not implemented");
        default:
            InvalidFormat(format);
    }
}

void Image::ApplyGamma(float exponent) {
    if (format == ImageFormat::RgbaFloat) {
        const size_t size = PixelDataSize();
        for (size_t offset = 0; offset < size; offset += 16) {
            // Three of the four floats are loaded and stored, which leaves alpha alone. Results
            // are not clamped, so values above 1 survive.
            float channels[3];
            memcpy(channels, pixels + offset, sizeof channels);
            for (float& channel : channels) channel = powf(channel, exponent);
            memcpy(pixels + offset, channels, sizeof channels);
        }
        return;
    }
    uint8_t rgba[4];
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            GetPixel(rgba, x, y);
            // Each channel goes to the 0..1 scale and back: 128 with exponent 2 gives about 0.252
            // and stores 64. Grey has three equal channels, so the average in WritePixel returns
            // the same value.
            for (int i = 0; i < 3; ++i) rgba[i] = UnitToByte(powf(rgba[i] / 255.0f, exponent));
            SetPixel(x, y, PackBytes(rgba));
        }
    }
}

// The caller owns the result. Equal formats copy the bytes directly, which spares float pixels the
// loss of a trip through 8 bits.
Image* Image::Convert(int32_t newFormat) const {
    if (newFormat == -1 || newFormat == format) {
        Image* copy = new Image(width, height, format, hasAlpha != 0);
        MemCopy(copy->pixels, pixels, PixelDataSize());
        return copy;
    }
    Image* converted = new Image(width, height, newFormat, hasAlpha != 0);
    converted->Blit(*this, 0, 0);
    return converted;
}
