#pragma once
// The engine's texture format codes.
//
// A TextureFormat is a byte: the low 7 bits are the code, bit 7 asks for the
// sRGB form, which is used only where the device supports sRGB. Codes 1, 3,
// 5, 124 and 125 are RGBA bytes; 7 RGB 5-6-5; 8 alpha; 9 luminance; 10
// luminance and alpha; 11-13 S3TC DXT1, DXT3, DXT5; 18-20 24-bit depth; 22
// float depth; 26 and 27 PVRTC.

constexpr int kTextureFormatSRGB = 0x80;
constexpr int kTextureFormatCodeMask = 0x7F;

// Bits per pixel of the code; another code is fatal "render: invalid
// texture format %d".
int TextureBitsPerPixel(int format);
// width x bits per pixel x height / 8 bytes, integer division; fatal as
// TextureBitsPerPixel.
int TextureImageSize(int width, int height, int format);
