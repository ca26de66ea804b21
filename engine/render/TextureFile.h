#pragma once
// The "qztex" texture file: header, level table and sub-image records, read
// field by field and checked against the file before anything is built from
// them. No GL here: the texture resource uploads what this accepts.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kTextureFileVersion = 10;
constexpr int kTextureFileHeaderSize = 40;
constexpr int kTextureLevelEntrySize = 8;
constexpr int kTextureSubImageSize = 48;
constexpr int kTextureSubImageNameSize = 32;
// Largest side a file may give; keeps every level's byte size within 32 bits.
constexpr int kTextureMaxSide = 16384;

// Storage codes; any value other than raw means TGA-encoded levels.
constexpr int kTextureStorageRaw = 1;
constexpr int kTextureStorageImage = 2;

// A named picture inside a texture; the name is not always terminated.
struct TextureSubImage {
    char name[kTextureSubImageNameSize];
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(TextureSubImage) == kTextureSubImageSize, "sub-image record size");

struct TextureFileLevel {
    const uint8_t* data;  // inside the file
    uint32_t size;
};

struct TextureFileHeader {
    int format;  // with the sRGB bit
    int storage;
    int width;
    int height;
    int filterMode;
    int wrap;
    int levelCount;
    uint32_t levelTableOffset;
    uint32_t subImageOffset;
    int subImageCount;
};

// Reads and checks the whole file: version ("TextureResource: version
// mismatch (%d != %d)"), format, sizes, filter mode, level count, every
// level inside the file and of the size its format needs (raw storage), and
// the sub-image table inside the file. Anything else is fatal
// "TextureResource: %s: ..." with the texture's name.
void ReadTextureFileHeader(const uint8_t* data, size_t size, const char* name, TextureFileHeader& out);
// Only the version test; fatal as above.
void CheckTextureFileVersion(const uint8_t* data, size_t size, const char* name);

// Level i of a checked file.
TextureFileLevel GetTextureFileLevel(const uint8_t* data, const TextureFileHeader& header, int level);
// Sub-image record i of a checked file.
void ReadTextureSubImage(const uint8_t* data, const TextureFileHeader& header, int index, TextureSubImage& out);

// Side of level `level` of a texture side: halved per level, at least 1.
int TextureLevelSide(int side, int level);
// Bytes GL reads for one level of the format: whole 4 x 4 blocks for S3TC,
// at least 32 for PVRTC, else width x height x bits per pixel / 8.
uint32_t TextureLevelByteSize(int width, int height, int format);
// S3TC DXT1, DXT3, DXT5 (codes 11-13) and PVRTC (26, 27); sRGB bit ignored.
bool IsS3TCFormat(int format);
bool IsPVRTCFormat(int format);
// The ImageFormat a TGA-stored level of the format is converted to, with its
// alpha flag; false for formats that no image holds (compressed ones).
bool ImageFormatForTexture(int format, int32_t& imageFormat, bool& hasAlpha);

// Index of the record named name (ignoring case) in records sorted that way,
// or -1.
int FindTextureSubImage(const TextureSubImage* records, int count, const char* name);
