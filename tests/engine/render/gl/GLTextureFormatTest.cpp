// The texture format table: GL forms, sizes and the fatal answers for codes
// without one. No GL context needed.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/os/Log.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/render/gl/RenderTexture.h"
#include "tests/support/ChildProcess.h"

TEST(GLTextureFormatTest, CodesMapToGLForms) {
    struct Case {
        int code;
        GLenum internalFormat;
        GLenum srgbFormat;
        GLenum pixelFormat;
        GLenum pixelType;  // 0: none
        // Bits per pixel as a whole number. For the compressed codes it is the average over a
        // block: a DXT1 block holds 16 pixels in 8 bytes, hence 4. Depth codes 18 to 20 count 32,
        // although their GL form has 24 bits of depth.
        int bits;
    } cases[] = {
        {1, GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {3, GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {5, GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {124, GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {125, GL_RGBA, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 32},
        {7, GL_RGB, GL_SRGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16},
        {8, GL_ALPHA, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8},
        {9, GL_LUMINANCE, GL_SLUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8},
        {10, GL_LUMINANCE_ALPHA, GL_SLUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16},
        {11, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, GL_RGB, 0, 4},
        {12, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, GL_RGBA, 0, 8},
        {13, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, GL_RGBA, 0, 8},
        {18, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 32},
        {19, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 32},
        {20, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 32},
        {22, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 32},
    };
    // Each code is asked for with and without the sRGB flag, and with sRGB use on and off; only
    // the two together may give the sRGB form. Code 7, for instance, must answer GL_RGB three
    // times and GL_SRGB8 once.
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        EXPECT_EQ(GLTextureInternalFormatWithSRGB(c.code, false), c.internalFormat);
        EXPECT_EQ(GLTextureInternalFormatWithSRGB(c.code, true), c.internalFormat) << "no sRGB without bit 7";
        EXPECT_EQ(GLTextureInternalFormatWithSRGB(c.code | kTextureFormatSRGB, true), c.srgbFormat);
        EXPECT_EQ(GLTextureInternalFormatWithSRGB(c.code | kTextureFormatSRGB, false), c.internalFormat);
        EXPECT_EQ(GLTexturePixelFormat(c.code | kTextureFormatSRGB), c.pixelFormat);
        // Zero marks the compressed codes 11 to 13. Asking for the pixel type of 11 is fatal, as
        // the last test expects, and would end this process instead of failing one check.
        if (c.pixelType != 0) {
            EXPECT_EQ(GLTexturePixelType(c.code), c.pixelType);
        }
        EXPECT_EQ(TextureBitsPerPixel(c.code), c.bits);
    }
    // Without a GL device there is no sRGB support to use.
    EXPECT_EQ(GLTextureInternalFormat(1 | kTextureFormatSRGB), static_cast<GLenum>(GL_RGBA));
    // Codes 26 and 27 have a pixel format, but asking for their internal format is fatal, so they
    // cannot be rows of the table above.
    EXPECT_EQ(GLTexturePixelFormat(26), static_cast<GLenum>(GL_RGB));
    EXPECT_EQ(GLTexturePixelFormat(27), static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(TextureBitsPerPixel(26), 4);
}

TEST(GLTextureFormatTest, ImageSizesAndVertexTypes) {
    // Code 11 takes 4 bits per pixel: 256 * 256 * 4 is 262144 bits, which is 32768 bytes.
    EXPECT_EQ(TextureImageSize(256, 256, 11), 32768);
    EXPECT_EQ(TextureImageSize(3, 1, 26), 1);  // 12 bits, whole bytes only
    EXPECT_EQ(TextureImageSize(100, 50, 7), 10000);
    // 8192 * 8192 * 32 bits is 2^31, one more than a signed 32-bit int holds, while the result of
    // 2^28 bytes fits.
    EXPECT_EQ(TextureImageSize(8192, 8192, 1), 268435456);  // no overflow on the way
    const GLenum types[] = {GL_FLOAT,          GL_BYTE,  GL_UNSIGNED_BYTE, GL_SHORT,
                            GL_UNSIGNED_SHORT, GL_FLOAT, GL_FLOAT,         GL_FLOAT};
    for (int dataType = 0; dataType < 8; ++dataType) EXPECT_EQ(GLVertexDataType(dataType), types[dataType]) << dataType;
    // The smallest answer is 2, even for 1, which is itself a power of two. Larger powers such as
    // 1024 stay as they are.
    EXPECT_EQ(RoundUpToPowerOfTwo(1), 2);
    EXPECT_EQ(RoundUpToPowerOfTwo(2), 2);
    EXPECT_EQ(RoundUpToPowerOfTwo(720), 1024);
    EXPECT_EQ(RoundUpToPowerOfTwo(1280), 2048);
    EXPECT_EQ(RoundUpToPowerOfTwo(1024), 1024);
}

TEST(GLTextureFormatTest, CodesWithoutAnAnswerAreFatal) {
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { GLTextureInternalFormatWithSRGB(26, false); }, "render: unsupported texture format 26"},
        // The word goes in right after "unsupported", with its own space.
        {[] { GLTextureInternalFormatWithSRGB(27 | kTextureFormatSRGB, true); },
         "render: unsupportedsrgb  texture format 27"},
        {[] { GLTextureInternalFormatWithSRGB(2, false); }, "render: unsupported texture format 2"},
        {[] { GLTexturePixelFormat(14); }, "render: unsupported pixel format 14"},
        {[] { GLTexturePixelType(11); }, "render: unsupported texture format 11"},
        {[] { GLTexturePixelType(27); }, "render: unsupported texture format 27"},
        {[] { TextureBitsPerPixel(0); }, "render: invalid texture format 0"},
        {[] { TextureImageSize(4, 4, 99); }, "render: invalid texture format 99"},
    };
    for (const Case& c : cases) {
        // A fatal error ends the process, so each call gets a child of its own. The log is created
        // first and writes to stdout, which is where the message is looked for.
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            c.call();
        });
        EXPECT_EQ(r.exitCode, 255) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}
