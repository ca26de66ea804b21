#pragma once
// TGA files for tests and fuzz seeds, written independently of the engine's
// own writer: any pixel kind the reader accepts, uncompressed or run-length,
// top-down or bottom-up, with an ID field, and with any header field
// overridden for damaged files.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/ByteWriter.h"

// A picture given top row first; colours packed red in the low byte, then
// green, blue, alpha.
struct TgaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba;

    uint32_t At(int x, int y) const {
        return rgba[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// How the pixels are stored in the file.
enum class TgaStorage {
    kBgr24,        // colour, blue green red
    kBgra32,       // colour, blue green red alpha
    kGrey8,        // grey byte (the picture's red channel)
    kGreyAlpha16,  // grey byte then alpha byte
};

struct TgaOptions {
    TgaStorage storage = TgaStorage::kBgra32;
    bool runLength = false;
    bool bottomUp = false;  // rows stored bottom row first (descriptor bit 5 clear)
    int alphaBits = -1;     // descriptor low bits; -1: 8 for Bgra32 and GreyAlpha16, else 0
    std::string id;         // ID field after the header
};

// The 18 header bytes for picture and options: image type 2/3 or 10/11,
// depth from the storage, descriptor from the alpha bits and row order.
void WriteTgaHeaderFor(ByteWriter& out, const TgaPicture& picture, const TgaOptions& options);
// One pixel in the storage's byte order.
void WriteTgaPixel(ByteWriter& out, uint32_t rgba, TgaStorage storage);
// A whole file. Run-length data use run packets for two or more equal
// pixels, raw packets otherwise, and let packets run across rows.
std::string WriteTga(const TgaPicture& picture, const TgaOptions& options);

// Offsets of the header fields, for patching damaged files.
namespace tga {
constexpr size_t kIdLength = 0;
constexpr size_t kColorMapType = 1;
constexpr size_t kImageType = 2;
constexpr size_t kWidth = 12;
constexpr size_t kHeight = 14;
constexpr size_t kDepth = 16;
constexpr size_t kDescriptor = 17;
}  // namespace tga
