#pragma once
// Software decoding of S3TC blocks to RGBA bytes, for devices without S3TC.

#include <cstdint>

// One 4 x 4 block of format 11 (DXT1, 8 bytes), 12 (DXT3, 16) or 13 (DXT5,
// 16) into 16 pixels of red, green, blue, alpha, row by row.
void DecodeDXTBlock(const uint8_t* block, int format, uint8_t out[16][4]);

// A level of width x height pixels stored as whole blocks, left to right and
// top to bottom, into an RGBA buffer with rows of outWidth pixels and
// outHeight rows. Pixels of the blocks that fall outside the buffer are
// dropped; the buffer's pixels outside the level are left alone.
void DecodeDXTLevel(const uint8_t* blocks, int format, int width, int height, uint8_t* rgba, int outWidth,
                    int outHeight);
