#pragma once
// The engine's texture format codes in GL terms.
//
// A TextureFormat is a byte: the low 7 bits are the code, bit 7 asks for the
// sRGB form, which is used only where the device supports sRGB. Codes 1, 3,
// 5, 124 and 125 are RGBA bytes; 7 RGB 5-6-5; 8 alpha; 9 luminance; 10
// luminance and alpha; 11-13 S3TC DXT1, DXT3, DXT5; 18-20 24-bit depth; 22
// float depth; 26 and 27 PVRTC. A code a function has no answer for is
// fatal, with the message given below.

#include <GL/gl.h>

constexpr int kTextureFormatSRGB = 0x80;
constexpr int kTextureFormatCodeMask = 0x7F;

// "render: unsupported%s texture format %d" ("srgb " when the sRGB form was
// asked for and is supported). The sRGB answer is used when bit 7 is set and
// the current GL device has sRGB support.
GLenum GLTextureInternalFormat(int format);
// The same with the device's sRGB support given.
GLenum GLTextureInternalFormatWithSRGB(int format, bool srgbSupported);
// "render: unsupported pixel format %d".
GLenum GLTexturePixelFormat(int format);
// "render: unsupported texture format %d" (compressed codes have none).
GLenum GLTexturePixelType(int format);
// "render: invalid texture format %d".
int TextureBitsPerPixel(int format);
// width x bits per pixel x height / 8 bytes, integer division; fatal as
// TextureBitsPerPixel.
int TextureImageSize(int width, int height, int format);

// Vertex element data type codes: 1 GL_BYTE, 2 GL_UNSIGNED_BYTE, 3 GL_SHORT,
// 4 GL_UNSIGNED_SHORT, anything else GL_FLOAT.
GLenum GLVertexDataType(int dataType);
