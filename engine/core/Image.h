#pragma once
// The engine's in-memory picture: pixels in one of four formats, with pixel
// access, conversion, fill, blit, flips, gamma and alpha operations, and TGA
// as its file format.
//
// Pixels are stored top row first, left to right, rows back to back. Colours
// cross the single-pixel interface as a packed 32-bit value: red in bits
// 0-7, green 8-15, blue 16-23, alpha 24-31. Coordinates are checked by
// assertions only: they come from engine code, never from files.

#include <cstddef>
#include <cstdint>

class DataBuffer;
struct TgaHeader;

// NOLINTBEGIN(readability-identifier-naming): the codes by their own names
struct ImageFormat {
    enum : int32_t {
        Grey = 0,       // 1 byte, or grey then alpha (2 bytes) when the image has alpha
        Rgb565 = 1,     // little-endian word: red bits 11-15, green 5-10, blue 0-4
        Rgba8 = 2,      // bytes red, green, blue, alpha
        RgbaFloat = 3,  // four floats red, green, blue, alpha, nominally 0 to 1
    };
};

struct ImageFileType {
    enum : int32_t {
        ByExtension = -1,
        Tga = 1,
        Png = 2,
    };
};
// NOLINTEND(readability-identifier-naming)

// Packs four channel bytes into the single-pixel colour value.
constexpr uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
}

// Bytes of one pixel; fatal "image: invalid color format %d" for other codes.
uint32_t ImageBytesPerPixel(int32_t format, bool hasAlpha);

class Image {
public:
    // No pixels; format -1. Give it pixels with Allocate.
    Image();
    // Allocates the pixels (contents undefined); a format code outside 0..3
    // is fatal "image: invalid color format %d".
    Image(int32_t width, int32_t height, int32_t format, bool hasAlpha);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The constructor's work as a new heap object.
    static Image* Create(int32_t width, int32_t height, int32_t format, bool hasAlpha);
    // The constructor's set-up on an image that holds no pixels.
    void Allocate(int32_t width, int32_t height, int32_t format, bool hasAlpha);
    void FreePixels();

    // Bytes of pixel data: width x height x bytesPerPixel, counted in 64 bits.
    size_t PixelDataSize() const;
    uint8_t* PixelAt(int32_t x, int32_t y);
    const uint8_t* PixelAt(int32_t x, int32_t y) const;

    // One pixel as red, green, blue, alpha bytes. Grey gives its value in all
    // three colours; Rgb565 gives the raw fields (0-31, 0-63, 0-31) and 255;
    // floats are scaled by 255, truncated and clamped.
    void GetPixel(uint8_t out[4], int32_t x, int32_t y) const;
    // Writes one pixel from a packed colour. Grey stores (r + g + b) / 3 and,
    // with alpha, the alpha byte; Rgb565 keeps only the low bits of each
    // channel; floats get each channel / 255.
    void SetPixel(int32_t x, int32_t y, uint32_t color);
    // Every pixel as SetPixel would write it; Rgb565 is fatal
    // "image: can't fill color format %d".
    void Fill(uint32_t color);
    // Copies source with its top-left corner at (x, y) (both not negative),
    // cut at this image's right and bottom edges. Equal formats (for grey also
    // the same alpha flag) copy bytes; others convert pixel by pixel.
    void Blit(const Image& source, int32_t x, int32_t y);
    // Swaps the rows top to bottom in place.
    void FlipVertical();
    // Flips when the header says the rows were stored bottom row first.
    void FlipForTgaOrigin(const TgaHeader& header);
    // Marks the alpha channel as meaningless; the pixel bytes stay.
    void ClearAlpha() { hasAlpha = 0; }
    // Sets every alpha to alpha (0 to 1): Rgba8 bytes get alpha x 255,
    // truncated and clamped; floats get alpha; Rgb565 has none; grey is fatal
    // "image: not implemented".
    void SetAlpha(float alpha);
    // Raises red, green and blue of every pixel to the power exponent, on the
    // 0..1 scale; alpha is unchanged.
    void ApplyGamma(float exponent);
    // New image of the same size and alpha flag in format; -1 or the same
    // format gives an exact copy.
    Image* Convert(int32_t format) const;

    // New buffer holding a whole TGA file of the image: run-length encoded
    // when at least a tenth of the pixels repeat their predecessor and the
    // result fits in half the pixel bytes, else uncompressed. Rgb565 and
    // float images are written as raw bytes, which the reader does not take.
    // Null (logged) when a side does not fit TGA's 16-bit fields.
    DataBuffer* EncodeTGA() const;
    // ImageFileType::Tga: EncodeTGA; Png: null (no PNG in this build); other
    // codes are fatal "image: invalid image file type %d".
    DataBuffer* Encode(int32_t fileType) const;
    // Writes EncodeTGA's bytes to path; false when the write failed.
    bool SaveTGA(const char* path) const;
    // By fileType, or by the extension for -1 ("tga" in any case). PNG is
    // fatal "image: PNG not supported in this configuration"; any other type
    // or extension is fatal "image: failed to write to %s".
    bool Save(const char* path, int32_t fileType = ImageFileType::ByExtension) const;

    // ImageFileType::Tga: DecodeTga with the file's own format; any other
    // type gives null.
    static Image* Decode(const uint8_t* bytes, size_t size, int32_t fileType);
    // By extension: "tga" maps the file and decodes it in format (-1: the
    // file's), null when it cannot be read or decoded; "png" is fatal with the
    // PNG message; "jpg" and everything else give null.
    static Image* Load(const char* path, int32_t format = -1);

    uint8_t* pixels;  // owned; array new
    uint32_t bytesPerPixel;
    int32_t width;
    int32_t height;
    uint8_t hasAlpha;  // grey: decides the pixel size; others: alpha carries meaning
    int32_t format;    // ImageFormat code, -1 until pixels are allocated
};

// Decodes TGA file bytes (uncompressed or run-length, 8-bit grey, 16-bit grey
// with alpha, 24- or 32-bit colour) into a new image in format, or in the
// file's own format for -1. Null when the data cannot be decoded: too short,
// a colour map, an unsupported depth, a side of 0 or above kTgaMaxSide, more
// than kTgaMaxImageBytes of pixels, or pixel data that run out or overrun.
Image* DecodeTga(const uint8_t* bytes, size_t size, int32_t format);
