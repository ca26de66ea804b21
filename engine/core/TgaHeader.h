#pragma once
// The 18-byte header at the start of every TGA file, read and written field
// by field at its offsets (little-endian).

#include <cstddef>
#include <cstdint>

constexpr size_t kTgaHeaderSize = 18;

// Limits on decoded pictures, so that a damaged header cannot ask for more
// memory than any texture or icon of the game needs.
constexpr uint32_t kTgaMaxSide = 16384;               // pixels per side
constexpr uint64_t kTgaMaxImageBytes = 256ull << 20;  // decoded pixel bytes

// Image type codes; bit 3 marks run-length data.
constexpr uint8_t kTgaTypeColour = 2;
constexpr uint8_t kTgaTypeGrey = 3;
constexpr uint8_t kTgaTypeRunLengthColour = 10;
constexpr uint8_t kTgaTypeRunLengthGrey = 11;

// Image descriptor: bit 5 set means the top row comes first; the low four
// bits count the alpha bits of a pixel.
constexpr uint8_t kTgaDescriptorTopDown = 0x20;
constexpr uint8_t kTgaDescriptorAlpha8 = 0x08;

struct TgaHeader {
    uint8_t idLength = 0;  // bytes of the ID field between header and pixels
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t colorMapFirst = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;  // bits per stored pixel
    uint8_t descriptor = 0;

    bool IsRunLength() const { return (imageType & 0x08) != 0; }
    bool IsTopDown() const { return (descriptor & kTgaDescriptorTopDown) != 0; }
    int AlphaBits() const { return descriptor & 0x0F; }
};

// Fills header from the first 18 bytes; false (header untouched) when size is smaller.
bool ReadTgaHeader(TgaHeader* header, const uint8_t* bytes, size_t size);
// Writes the 18 header bytes to out.
void WriteTgaHeader(uint8_t* out, const TgaHeader& header);
