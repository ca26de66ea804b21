#pragma once
// The engine's texture format codes (TextureFormat.h) in GL terms. A code a
// function has no answer for is fatal, with the message given below.

#include <GL/gl.h>

#include "engine/render/TextureFormat.h"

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
// Vertex element data type codes: 1 GL_BYTE, 2 GL_UNSIGNED_BYTE, 3 GL_SHORT,
// 4 GL_UNSIGNED_SHORT, anything else GL_FLOAT.
GLenum GLVertexDataType(int dataType);
