/*
 * Decodes S3TC blocks into RGBA bytes. DecodeDXTLevel walks a level block by block, DecodeDXTBlock
 * picks the decoders for the format, and the pixels are then copied into the output, cut at its
 * edges. Colour is decoded before alpha, because the colour step writes all four bytes of each
 * pixel and the alpha step then replaces the fourth.
 */
#include "engine/render/TextureDecodeDXT.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/render/TextureFormat.h"

namespace {

void Expand565(uint16_t color, uint8_t out[4]) {
    uint32_t r = color >> 11;
    uint32_t g = (color >> 5) & 0x3F;
    uint32_t b = color & 0x1F;
    // Repeating the top bits in the low ones spreads the value over the full byte: 31 gives 248 |
    // 7 = 255, and 0 stays 0.
    out[0] = static_cast<uint8_t>(r << 3 | r >> 2);
    out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    out[2] = static_cast<uint8_t>(b << 3 | b >> 2);
    out[3] = 255;
}

// The 8-byte colour half; the three-colour rule applies to every format.
void DecodeColorBlock(const uint8_t* block, uint8_t out[16][4]) {
    uint16_t c0 = ReadLE16(block);
    uint16_t c1 = ReadLE16(block + 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    for (int i = 0; i < 3; ++i) {
        int a = palette[0][i];
        int b = palette[1][i];
        // The order of the two stored colours selects the mode. With channel values 255 and 0, the
        // larger-first mode adds 170 and 85; the other adds the midpoint 127 and a transparent
        // black.
        if (c0 > c1) {
            palette[2][i] = static_cast<uint8_t>((2 * a + b) / 3);
            palette[3][i] = static_cast<uint8_t>((a + 2 * b) / 3);
        } else {
            palette[2][i] = static_cast<uint8_t>((a + b) / 2);
            palette[3][i] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = c0 > c1 ? 255 : 0;
    for (int row = 0; row < 4; ++row) {
        // One byte per row, two bits per pixel, the leftmost pixel lowest: 0xE4 picks entries 0,
        // 1, 2, 3.
        uint8_t indices = block[4 + row];
        for (int column = 0; column < 4; ++column)
            std::memcpy(out[row * 4 + column], palette[(indices >> (2 * column)) & 3], 4);
    }
}

void DecodeExplicitAlpha(const uint8_t* block, uint8_t out[16][4]) {
    for (int row = 0; row < 4; ++row) {
        // Four bits per pixel, the leftmost lowest. Multiplying by 17 takes 15 to 255 and 8 to
        // 136.
        uint16_t word = ReadLE16(block + 2 * row);
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column][3] = static_cast<uint8_t>(((word >> (4 * column)) & 0xF) * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint8_t out[16][4]) {
    int a0 = block[0];
    int a1 = block[1];
    int alphas[8] = {a0, a1, 0, 0, 0, 0, 0, 0};
    // Endpoint order again selects the mode. 255 and 0 give six steps between, from 218 down to
    // 36; 0 and 255 give four, 51 to 204, plus fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) alphas[1 + i] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) alphas[1 + i] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The 3-bit codes cross byte borders, pixel 2 using bits 6 to 8, so the six bytes are first
    // joined into one 48-bit number.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int pixel = 0; pixel < 16; ++pixel) out[pixel][3] = static_cast<uint8_t>(alphas[(bits >> (3 * pixel)) & 7]);
}

}  // namespace

void DecodeDXTBlock(const uint8_t* block, int format, uint8_t out[16][4]) {
    switch (format & kTextureFormatCodeMask) {
        // In the 16-byte formats the alpha half comes first and the colour half at byte 8.
        case 12:
            DecodeColorBlock(block + 8, out);
            DecodeExplicitAlpha(block, out);
            break;
        case 13:
            DecodeColorBlock(block + 8, out);
            DecodeInterpolatedAlpha(block, out);
            break;
        default:
            DecodeColorBlock(block, out);
            break;
    }
}

void DecodeDXTLevel(const uint8_t* blocks, int format, int width, int height, uint8_t* rgba, int outWidth,
                    int outHeight) {
    int blockBytes = (format & kTextureFormatCodeMask) == 11 ? 8 : 16;
    // Rounds up, so a width of 5 takes two blocks and a width of 1 still takes one.
    int blocksWide = (width + 3) / 4;
    int blocksHigh = (height + 3) / 4;
    uint8_t pixels[16][4];
    for (int by = 0; by < blocksHigh; ++by) {
        for (int bx = 0; bx < blocksWide; ++bx) {
            DecodeDXTBlock(blocks, format, pixels);
            // Advances even when the block lies outside the output, which keeps later blocks
            // aligned with their data.
            blocks += blockBytes;
            for (int row = 0; row < 4; ++row) {
                int y = by * 4 + row;
                if (y >= outHeight) break;
                for (int column = 0; column < 4; ++column) {
                    int x = bx * 4 + column;
                    if (x >= outWidth) break;
                    std::memcpy(rgba + (static_cast<size_t>(y) * outWidth + x) * 4, pixels[row * 4 + column], 4);
                }
            }
        }
    }
}
