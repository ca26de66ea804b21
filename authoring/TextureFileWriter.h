#pragma once
// Writes texture files ("qztex", version 10): the header, the level table,
// the level data (raw GL layout or one TGA file per level) and the sorted
// sub-image records. Also builds the pieces that go into levels: S3TC blocks
// and TGA-encoded images.

#include <cstdint>
#include <string>
#include <vector>

class Image;

struct TextureSubImageDef {
    std::string name;  // at most 31 characters
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct TextureFileDef {
    int format = 1;   // texture format code, bit 7 for sRGB
    int storage = 1;  // 1 raw levels, 2 TGA-encoded levels
    int width = 0;
    int height = 0;
    int filterMode = 1;
    int wrap = 1;
    std::vector<std::string> levels;  // level 0 first
    std::vector<TextureSubImageDef> subImages;
};

// The file's bytes: header, level table, sub-image records (sorted by name
// ignoring case, as the reader searches them), then the levels. False, with
// a reason in *error, when a size does not fit its field or a name is too long.
bool BuildTextureFile(const TextureFileDef& texture, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteTextureFile(const std::string& path, const TextureFileDef& texture, std::string* error);

// A TGA file of the image, as a TGA-stored level holds it.
std::string EncodeTgaLevel(const Image& image);
// The raw bytes of an image's pixels, as a raw level of its format holds them.
std::string RawLevel(const Image& image);

// S3TC blocks: colours c0 and c1 in 5-6-5, the 2-bit colour indices (one
// byte per row, lowest bits leftmost).
std::string Dxt1Block(uint16_t c0, uint16_t c1, uint32_t indices);
// 4-bit alphas (one 16-bit word per row, lowest nibble leftmost), then a colour block.
std::string Dxt3Block(uint64_t alphas, uint16_t c0, uint16_t c1, uint32_t indices);
// Alphas a0 and a1, 48 bits of 3-bit indices (lowest bits first), then a colour block.
std::string Dxt5Block(uint8_t a0, uint8_t a1, uint64_t alphaIndices, uint16_t c0, uint16_t c1, uint32_t indices);
