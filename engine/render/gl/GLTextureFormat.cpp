/*
 * Translates the engine's texture and vertex codes into the enums that GL calls take. Texture
 * lookups strip the flag bits first, so a code finds the same table row with or without its sRGB
 * bit. That bit and the device's support then choose between the row's two internal formats. A
 * missing row or a zero field ends in FatalError, whose not returning the code relies on before it
 * reads a row or hands back a value. Vertex types go through a separate switch that has a fallback
 * instead of an error.
 */
#include "engine/render/gl/GLTextureFormat.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/platform/os/FatalError.h"
#include "engine/render/gl/GLCapabilities.h"
#include "engine/render/gl/GLRenderDevice.h"

namespace {

// Zero can mark a missing answer because none of the GL enums stored here is 0. Compressed rows
// leave pixelType at 0, since their data is uploaded as blocks and has no type per pixel.
struct FormatRow {
    GLenum internalFormat;  // 0: none
    GLenum srgbInternalFormat;
    GLenum pixelFormat;  // 0: none
    GLenum pixelType;    // 0: none
};

// The row of a code, or null for a code that has none.
const FormatRow* FindRow(int code) {
    static const FormatRow kRgba = {GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    static const FormatRow kRgb565 = {GL_RGB, GL_SRGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    // Alpha is not sRGB encoded, so both columns hold the same enum and an sRGB request gets the
    // plain form without an error.
    static const FormatRow kAlpha = {GL_ALPHA, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE};
    static const FormatRow kLuminance = {GL_LUMINANCE, GL_SLUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    static const FormatRow kLuminanceAlpha = {GL_LUMINANCE_ALPHA, GL_SLUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA,
                                              GL_UNSIGNED_BYTE};
    // This is the RGB form of DXT1, so its one-bit transparency is not sampled as alpha.
    static const FormatRow kDxt1 = {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, GL_RGB, 0};
    static const FormatRow kDxt3 = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, GL_RGBA,
                                    0};
    static const FormatRow kDxt5 = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, GL_RGBA,
                                    0};
    // Depth is not colour: the sRGB bit changes nothing for this row and the next.
    static const FormatRow kDepth24 = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    static const FormatRow kDepthFloat = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT};
    // The PVRTC rows answer only the pixel format; asking for their internal format or pixel type
    // is fatal.
    static const FormatRow kPvrtcRgb = {0, 0, GL_RGB, 0};
    static const FormatRow kPvrtcRgba = {0, 0, GL_RGBA, 0};
    switch (code) {
        case 1:
        case 3:
        case 5:
        case 124:
        case 125:
            return &kRgba;
        case 7:
            return &kRgb565;
        case 8:
            return &kAlpha;
        case 9:
            return &kLuminance;
        case 10:
            return &kLuminanceAlpha;
        case 11:
            return &kDxt1;
        case 12:
            return &kDxt3;
        case 13:
            return &kDxt5;
        case 18:
        case 19:
        case 20:
            return &kDepth24;
        case 22:
            return &kDepthFloat;
        case 26:
            return &kPvrtcRgb;
        case 27:
            return &kPvrtcRgba;
        default:
            return nullptr;
    }
}

int CodeOf(int format) { return format & kTextureFormatCodeMask; }

// Without a current device the answer is no, so early callers get the plain formats.
bool DeviceHasSRGB() {
    GLRenderDevice* device = CurrentGLRenderDevice();
    return device != nullptr && (device->caps.flags & kGLCapSRGB) != 0;
}

}  // namespace

GLenum GLTextureInternalFormat(int format) { return GLTextureInternalFormatWithSRGB(format, DeviceHasSRGB()); }

GLenum GLTextureInternalFormatWithSRGB(int format, bool srgbSupported) {
    // Both conditions must hold. Format 135 is code 7 plus bit 7 (128): it gives GL_SRGB8 with
    // support and GL_RGB without.
    bool srgb = (format & kTextureFormatSRGB) != 0 && srgbSupported;
    const FormatRow* row = FindRow(CodeOf(format));
    GLenum internalFormat = 0;
    if (row != nullptr) internalFormat = srgb ? row->srgbInternalFormat : row->internalFormat;
    if (internalFormat == 0) FatalError("render: unsupported%s texture format %d", srgb ? "srgb " : "", CodeOf(format));
    return internalFormat;
}

GLenum GLTexturePixelFormat(int format) {
    const FormatRow* row = FindRow(CodeOf(format));
    // Every row fills pixelFormat, so only codes without a row fail here; code 11, though
    // compressed, answers GL_RGB.
    if (row == nullptr || row->pixelFormat == 0) FatalError("render: unsupported pixel format %d", CodeOf(format));
    return row->pixelFormat;
}

GLenum GLTexturePixelType(int format) {
    const FormatRow* row = FindRow(CodeOf(format));
    if (row == nullptr || row->pixelType == 0) FatalError("render: unsupported texture format %d", CodeOf(format));
    return row->pixelType;
}

GLenum GLVertexDataType(int dataType) {
    switch (dataType) {
        case 1:
            return GL_BYTE;
        case 2:
            return GL_UNSIGNED_BYTE;
        case 3:
            return GL_SHORT;
        case 4:
            return GL_UNSIGNED_SHORT;
        default:
            return GL_FLOAT;
    }
}
