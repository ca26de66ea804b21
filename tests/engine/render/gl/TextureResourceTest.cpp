// Texture files and images uploaded into GL textures against Mesa: formats,
// storages, filters, wrap modes and levels; software DXT decoding and
// power-of-two padding on devices that lack them (by clearing the
// capability flags); sub-images; the fatal formats; and handles on missing,
// loading and undecodable textures.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/TextureDecodeDXT.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "tests/support/FatalChild.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TempDir.h"

namespace {

// Makes an unloaded texture with its own record in the database, which must have been initialised.
// The caller holds the reference and releases the texture before clearing the database.
TextureResource* NewTexture(const char* name) {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    Resource* texture = TextureResource::Create(MakeResourceId(kTextureResourceType, database.GetIndex(record)));
    return static_cast<TextureResource*>(texture);
}

// Loads a file image synchronously, without the resource manager or file requests. The buffer
// wraps the string's memory, so the string must stay alive during the call. The buffer's own
// reference is dropped straight afterwards.
void LoadBytes(TextureResource* texture, const std::string& bytes) {
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    texture->Load(data);
    data->Release();
}

// Uses EXPECT_TRUE because ASSERT macros cannot be used in a function that returns a value. On
// failure the caller gets whatever bytes were written.
std::string Build(const TextureFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildTextureFile(def, &bytes, &error)) << error;
    return bytes;
}

// Leaves the filter and wrap fields at their defaults. The cases below show what these lead to:
// linear filtering and repeat, and with several levels a bilinear mipmap filter.
TextureFileDef Def(int format, int storage, int width, int height, std::vector<std::string> levels) {
    TextureFileDef def;
    def.format = format;
    def.storage = storage;
    def.width = width;
    def.height = height;
    def.levels = std::move(levels);
    return def;
}

// An RGBA picture whose pixels all differ.
Image* Picture(int width, int height) {
    Image* image = Image::Create(width, height, ImageFormat::Rgba8, true);
    // The channels are simple sums, so expected values can be worked out by hand: pixel (2, 2) is
    // (40, 80, 104, 198). The caller deletes the image.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image->SetPixel(x, y, PackColor(x * 20, y * 40, 100 + x + y, 200 - x));
    return image;
}

// Asks GL itself about one level, so the answer does not depend on what the resource recorded. The
// binding is put back to 0, the state that the upload cases expect after a load.
GLint LevelParameter(GLuint texture, int level, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// The same for settings that belong to the whole texture, such as filters, wrap modes and the
// highest level.
GLint Parameter(GLuint texture, GLenum name) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

// A level read back as RGBA bytes.
std::vector<uint8_t> ReadLevel(GLuint texture, int level) {
    // The size comes from GL, so a padded texture is read at its padded size, with no need for the
    // caller to know it.
    int w = LevelParameter(texture, level, GL_TEXTURE_WIDTH);
    int h = LevelParameter(texture, level, GL_TEXTURE_HEIGHT);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Makes the rows tight whatever was set before. With an alignment of 8, a row of three pixels,
    // 12 bytes, would be written as 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// The width is that of the level as stored, 128 for a picture 100 pixels wide that was padded, not
// the width of its content.
uint32_t PixelOf(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return PackColor(p[0], p[1], p[2], p[3]);
}

// Has to be called before the load, since the capability flags decide how a texture is uploaded.
// It only clears bits, which lets a capable driver stand for a lesser one.
void ClearCaps(uint32_t flags) { CurrentGLRenderDevice()->caps.flags &= ~flags; }

// Two DXT1 blocks side by side: four red-to-blue steps, then three steps and transparent black.
std::string TwoDxt1Blocks() { return Dxt1Block(0xF800, 0x001F, 0xE4E4E4E4) + Dxt1Block(0x001F, 0xF800, 0xE4E4E4E4); }

}  // namespace

TEST(TextureResourceTest, FilesOfEachFormatAndStorageUpload) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    Image* picture = Picture(8, 4);
    Image* half = Picture(4, 2);
    std::string rgbaRaw = RawLevel(*picture);
    std::string rgbaTga = EncodeTgaLevel(*picture);
    std::string halfTga = EncodeTgaLevel(*half);
    std::string halfRaw = RawLevel(*half);
    delete picture;
    delete half;
    struct Case {
        const char* what;
        TextureFileDef def;
        GLint minFilter;
        GLint magFilter;
        GLint wrap;
        int bytes;         // accounted beyond the object's 84
        int decodedBytes;  // the same when S3TC is decoded in software
    };
    std::vector<Case> cases;
    // Four bytes per pixel: 8 * 4 * 4 = 128 for the first level and 4 * 2 * 4 = 32 for the second.
    cases.push_back({"rgba raw, two levels, trilinear, clamped", Def(1, 1, 8, 4, {rgbaRaw, halfRaw}),
                     GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 128 + 32, 0});
    // Filter mode 2 blends between levels and wrap 0 clamps to the edge, which are the two GL
    // settings this case expects.
    cases.back().def.filterMode = 2;
    cases.back().def.wrap = 0;
    cases.push_back({"rgba tga, two levels, nearest", Def(1, 2, 8, 4, {rgbaTga, halfTga}), GL_NEAREST_MIPMAP_NEAREST,
                     GL_NEAREST, GL_REPEAT, 128 + 32, 0});
    cases.back().def.filterMode = 0;
    // Two bytes per pixel make rows of 6 bytes, not a multiple of GL's default alignment of four.
    cases.push_back({"565 raw", Def(7, 1, 3, 2, {std::string(12, '\x5a')}), GL_LINEAR, GL_LINEAR, GL_REPEAT, 12, 0});
    cases.push_back({"alpha raw, odd rows", Def(8, 1, 3, 3, {std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)}),
                     GL_LINEAR, GL_LINEAR, GL_REPEAT, 9, 0});
    cases.push_back(
        {"luminance raw", Def(9, 1, 5, 1, {std::string(5, '\x40')}), GL_LINEAR, GL_LINEAR, GL_REPEAT, 5, 0});
    // The stored picture has four channels and the header asks for two, so the load converts: 8 *
    // 4 pixels at 2 bytes are 64.
    cases.push_back(
        {"luminance-alpha from an rgba tga", Def(10, 2, 8, 4, {rgbaTga}), GL_LINEAR, GL_LINEAR, GL_REPEAT, 64, 0});
    // Levels of 8 x 4, 4 x 2, 2 x 1 and 1 x 1. The accounting takes half a byte per pixel, rounded
    // down, giving 16, 4, 1 and 0, although the small levels still store a full 8-byte block.
    // Decoded, they take four bytes per pixel: 128, 32, 8 and 4.
    cases.push_back(
        {"dxt1, bilinear mips",
         Def(11, 1, 8, 4, {TwoDxt1Blocks(), Dxt1Block(0x07E0, 0, 0), Dxt1Block(0x07E0, 0, 0), Dxt1Block(0x07E0, 0, 0)}),
         GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT, 16 + 4 + 1 + 0, 128 + 32 + 8 + 4});
    // One 4 x 4 block is 16 bytes compressed, and 16 pixels of 4 bytes, so 64, when decoded.
    cases.push_back(
        {"dxt3", Def(12, 1, 4, 4, {Dxt3Block(~0ull, 0xF800, 0, 0)}), GL_LINEAR, GL_LINEAR, GL_REPEAT, 16, 64});
    cases.push_back(
        {"dxt5", Def(13, 1, 4, 4, {Dxt5Block(255, 0, 0, 0xF800, 0, 0)}), GL_LINEAR, GL_LINEAR, GL_REPEAT, 16, 64});
    std::vector<std::string> files;
    // Built before the GL run starts, so a failure to write a file shows up as an ordinary test
    // failure.
    for (const Case& c : cases) files.push_back(Build(c.def));

    ExpectCleanGLRun(RunWithGL([&] {
        ResourceManager::GetDatabase().Init(32);
        // Whether S3TC is there depends on the driver, so the expected format and sizes are chosen
        // at run time and the case passes either way.
        bool s3tc = (CurrentGLRenderDevice()->caps.flags & kGLCapS3TC) != 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            std::printf("case %s\n", c.what);
            TextureResource* texture = NewTexture("case.qztex");
            LoadBytes(texture, files[i]);
            GL_CHECK_EQ(texture->loaded, 1);
            GL_CHECK(texture->glTexture != 0);
            GL_CHECK_EQ(texture->width, c.def.width);
            GL_CHECK_EQ(texture->height, c.def.height);
            GL_CHECK_EQ(texture->contentWidth, c.def.width);
            GL_CHECK_EQ(texture->levelCount, static_cast<int>(c.def.levels.size()));
            // Among the cases here, formats 11 to 13 are the DXT ones. If they are decoded in
            // software the texture reports format 125 instead of the file's.
            bool decoded = c.def.format >= 11 && !s3tc;
            GL_CHECK_EQ(texture->format, decoded ? 125 : c.def.format);
            // For the DXT1 case this is 84 + 21 = 105 with S3TC and 84 + 172 = 256 without.
            GL_CHECK_EQ(texture->sizes[0], 84 + (decoded ? c.decodedBytes : c.bytes));
            GLuint name = texture->glTexture;
            GL_CHECK_EQ(Parameter(name, GL_TEXTURE_MIN_FILTER), c.minFilter);
            GL_CHECK_EQ(Parameter(name, GL_TEXTURE_MAG_FILTER), c.magFilter);
            GL_CHECK_EQ(Parameter(name, GL_TEXTURE_WRAP_S), c.wrap);
            GL_CHECK_EQ(Parameter(name, GL_TEXTURE_WRAP_T), c.wrap);
            // GL's own default is 1000. With a mipmap filter and fewer levels than the full chain,
            // that would leave the texture incomplete.
            GL_CHECK_EQ(Parameter(name, GL_TEXTURE_MAX_LEVEL), static_cast<int>(c.def.levels.size()) - 1);
            for (size_t level = 0; level < c.def.levels.size(); ++level) {
                // Sides halve from level to level but stop at 1: a height of 4 gives 4, 2, 1, 1.
                GL_CHECK_EQ(LevelParameter(name, static_cast<int>(level), GL_TEXTURE_WIDTH),
                            TextureLevelSide(c.def.width, static_cast<int>(level)));
                GL_CHECK_EQ(LevelParameter(name, static_cast<int>(level), GL_TEXTURE_HEIGHT),
                            TextureLevelSide(c.def.height, static_cast<int>(level)));
            }
            GL_CHECK_EQ(LevelParameter(name, 0, GL_TEXTURE_COMPRESSED), c.def.format >= 11 && s3tc);
            // Loading must not leave its texture bound, or later GL calls would act on it by
            // accident.
            GL_CHECK_EQ(GetBoundGLTexture(), 0u);
            texture->Release();
        }
        ResourceManager::GetDatabase().Clear();
    }));
}

TEST(TextureResourceTest, UploadedPixelsReadBack) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    Image* picture = Picture(8, 4);
    std::string raw = Build(Def(1, 1, 8, 4, {RawLevel(*picture)}));
    std::string tga = Build(Def(1, 2, 8, 4, {EncodeTgaLevel(*picture)}));
    std::string greyAlpha = Build(Def(10, 2, 8, 4, {EncodeTgaLevel(*picture)}));
    std::string alpha = Build(Def(8, 1, 3, 3, {std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)}));
    ExpectCleanGLRun(RunWithGL([&] {
        ResourceManager::GetDatabase().Init(16);
        // Raw and TGA storage of one picture must give identical texels, which shows that decoding
        // keeps both the channel order and the order of the rows.
        for (const std::string* bytes : {&raw, &tga}) {
            TextureResource* texture = NewTexture("rgba.qztex");
            LoadBytes(texture, *bytes);
            std::vector<uint8_t> pixels = ReadLevel(texture->glTexture, 0);
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 8; ++x) {
                    uint8_t expected[4];
                    picture->GetPixel(expected, x, y);
                    GL_CHECK_EQ(PixelOf(pixels, 8, x, y),
                                PackColor(expected[0], expected[1], expected[2], expected[3]));
                }
            }
            texture->Release();
        }
        // Converted to the header's format: grey is the mean of red, green and blue.
        TextureResource* la = NewTexture("la.qztex");
        LoadBytes(la, greyAlpha);
        std::vector<uint8_t> pixels = ReadLevel(la->glTexture, 0);
        uint8_t source[4];
        picture->GetPixel(source, 5, 2);
        // Pixel (5, 2) is (100, 80, 107, 195), so grey is 287 / 3 = 95 with the fraction dropped.
        // Alpha passes through unchanged.
        int grey = (source[0] + source[1] + source[2]) / 3;
        // Reading back, luminance lands in red alone.
        GL_CHECK_EQ(PixelOf(pixels, 8, 5, 2), PackColor(grey, 0, 0, source[3]));
        la->Release();
        // Rows of 3 one-byte pixels are not padded.
        TextureResource* a = NewTexture("alpha.qztex");
        LoadBytes(a, alpha);
        pixels = ReadLevel(a->glTexture, 0);
        // Texel (1, 2) is byte 2 * 3 + 1 = 7 of the data, which holds 8. If rows were taken as
        // padded to four bytes, row 1 would begin with 5 instead of 4 and the last row would run
        // past the data.
        GL_CHECK_EQ(pixels[(2 * 3 + 1) * 4 + 3], 8);
        GL_CHECK_EQ(pixels[(1 * 3 + 0) * 4 + 3], 4);
        a->Release();
        ResourceManager::GetDatabase().Clear();
    }));
    // Deleted only after the run, because the body compares texels with this picture.
    delete picture;
}

TEST(TextureResourceTest, DxtDecodesInSoftwareWithoutS3TC) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string dxt1 = Build(Def(11, 1, 8, 4, {TwoDxt1Blocks()}));
    // The first alpha index is 2 and the others are 0, so one texel gets a blended alpha and the
    // rest get 255. The 0x80 added to format 13 is the sRGB bit.
    std::string dxt5 = Build(Def(13 | 0x80, 1, 4, 4, {Dxt5Block(255, 0, 2, 0xF800, 0xF800, 0)}));
    ExpectCleanGLRun(RunWithGL([&] {
        ResourceManager::GetDatabase().Init(16);
        // Forces the software path even where the driver could take the blocks as they are.
        ClearCaps(kGLCapS3TC);
        TextureResource* texture = NewTexture("dxt1.qztex");
        LoadBytes(texture, dxt1);
        GL_CHECK_EQ(texture->format, 125);
        GL_CHECK_EQ(LevelParameter(texture->glTexture, 0, GL_TEXTURE_COMPRESSED), 0);
        std::vector<uint8_t> pixels = ReadLevel(texture->glTexture, 0);
        // The index byte 0xE4 holds 0, 1, 2, 3 from its lowest bits up, so the index of a texel
        // equals its column in the block. Column 0 is the first end colour, red.
        GL_CHECK_EQ(PixelOf(pixels, 8, 0, 0), PackColor(255, 0, 0, 255));
        // The first block's first colour is the larger number, which selects four steps. Index 3
        // is one third red and two thirds blue: 255 / 3 = 85 and 2 * 255 / 3 = 170.
        GL_CHECK_EQ(PixelOf(pixels, 8, 3, 2), PackColor(85, 0, 170, 255));
        // Column 2 of the second block. Its first colour is the smaller number, so there are three
        // steps and index 2 is the plain average, 127 after rounding down.
        GL_CHECK_EQ(PixelOf(pixels, 8, 6, 1), PackColor(127, 0, 127, 255));
        // With three steps, index 3 means transparent black.
        GL_CHECK_EQ(PixelOf(pixels, 8, 7, 3), PackColor(0, 0, 0, 0));
        texture->Release();
        // The sRGB bit stays with the decoded format.
        texture = NewTexture("dxt5.qztex");
        LoadBytes(texture, dxt5);
        GL_CHECK_EQ(texture->format, 125 | 0x80);
        pixels = ReadLevel(texture->glTexture, 0);
        // Alpha index 2 between 255 and 0 is (6 * 255 + 0) / 7 = 218, rounded down.
        GL_CHECK_EQ(pixels[3], 218);
        GL_CHECK_EQ(pixels[4 + 3], 255);
        texture->Release();
        ResourceManager::GetDatabase().Clear();
    }));
}

TEST(TextureResourceTest, PicturesArePaddedWithoutNonPowerOfTwoSupport) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string luminance = Build(Def(9, 1, 3, 2, {std::string("\x10\x20\x30\x40\x50\x60", 6)}));
    Image* small = Picture(3, 3);
    std::string tga = Build(Def(1, 2, 3, 3, {EncodeTgaLevel(*small)}));
    // A width of 6 needs two blocks, the same 16 bytes as a width of 8.
    std::string dxt = Build(Def(11, 1, 6, 4, {TwoDxt1Blocks()}));
    ExpectCleanGLRun(RunWithGL([&] {
        ResourceManager::GetDatabase().Init(16);
        ClearCaps(kGLCapNonPowerOfTwo);

        Image* picture = Picture(100, 50);
        TextureHandle* handle = TextureHandle::FromImage(*picture);
        TextureResource* texture = handle->texture;
        // Each side goes up to the next power of two, 100 to 128 and 50 to 64, while the content
        // size keeps the picture's own.
        GL_CHECK_EQ(texture->width, 128);
        GL_CHECK_EQ(texture->height, 64);
        GL_CHECK_EQ(texture->contentWidth, 100);
        GL_CHECK_EQ(texture->contentHeight, 50);
        GL_CHECK_EQ(texture->format, 1);
        // The handle holds the only reference, so releasing the handle is enough to free the
        // texture.
        GL_CHECK_EQ(texture->refCount, 1);
        GL_CHECK_EQ(LevelParameter(texture->glTexture, 0, GL_TEXTURE_WIDTH), 128);
        float scale[4];
        handle->GetUvScale(scale);
        // 100 / 128 and 50 / 64 are both exactly 0.78125. Scaled by this, coordinates from 0 to 1
        // cover the picture and leave out the padding.
        GL_CHECK(scale[0] == 0.78125f && scale[1] == 0.78125f && scale[2] == 0.0f && scale[3] == 0.0f);
        std::vector<uint8_t> pixels = ReadLevel(texture->glTexture, 0);
        // The picture's last pixel, looked up with the padded width of 128. The next check takes
        // the first column beyond the picture, which must be zero.
        GL_CHECK_EQ(PixelOf(pixels, 128, 99, 49), PackColor(99 * 20, 49 * 40, 100 + 99 + 49, 200 - 99));
        GL_CHECK_EQ(PixelOf(pixels, 128, 100, 0), 0u);
        handle->Release();
        delete picture;

        Image one(1, 1, ImageFormat::Grey, false);
        one.pixels[0] = 7;
        texture = TextureResource::CreateFromImage(one, "one", kTextureFormatFromImage);
        // A grey image without alpha gets format 9 when the format is left to the image.
        GL_CHECK_EQ(texture->format, 9);
        // One is already a power of two, yet the result is 2 x 2: padding does not go below a side
        // of 2.
        GL_CHECK_EQ(texture->width, 2);
        GL_CHECK_EQ(texture->height, 2);
        texture->Release();

        // Raw data is placed at the top left of the larger level, never read past its end.
        texture = NewTexture("lum.qztex");
        LoadBytes(texture, luminance);
        GL_CHECK_EQ(texture->width, 4);
        GL_CHECK_EQ(texture->height, 2);
        pixels = ReadLevel(texture->glTexture, 0);
        // The sixth byte, 0x60, sits at 1 * 3 + 2 = 5 in the data but at 1 * 4 + 2 = 6 in the
        // padded level, so rows have to be moved one by one.
        GL_CHECK_EQ(pixels[(1 * 4 + 2) * 4], 0x60);
        GL_CHECK_EQ(pixels[(1 * 4 + 3) * 4], 0);
        texture->Release();

        texture = NewTexture("small.qztex");
        LoadBytes(texture, tga);
        GL_CHECK_EQ(texture->width, 4);
        pixels = ReadLevel(texture->glTexture, 0);
        // The last pixel of the 3 x 3 picture stays in its place. The corner (3, 3) is padding.
        GL_CHECK_EQ(PixelOf(pixels, 4, 2, 2), PackColor(40, 80, 104, 198));
        GL_CHECK_EQ(PixelOf(pixels, 4, 3, 3), 0u);
        texture->Release();

        // Compressed blocks are padded block by block: 6 x 4 becomes 8 x 4.
        texture = NewTexture("dxt.qztex");
        LoadBytes(texture, dxt);
        GL_CHECK_EQ(texture->width, 8);
        pixels = ReadLevel(texture->glTexture, 0);
        // Texel 4 starts the second block, whose index 0 is blue. The content ends at column 6,
        // but the two stored blocks already fill the padded width of 8.
        GL_CHECK_EQ(PixelOf(pixels, 8, 4, 0), PackColor(0, 0, 255, 255));
        texture->Release();
        ResourceManager::GetDatabase().Clear();
    }));
    delete small;
}

TEST(TextureResourceTest, UnsuitableFormatsAreFatal) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    // The numbers in a message are the texture format, then the image format and its alpha flag.
    // Format 11 is accepted from a file, as the DXT cases show, but not as a target for an image,
    // so it gets the other message, like format 3.
    struct Case {
        int32_t imageFormat;
        bool alpha;
        int textureFormat;
        const char* message;
    } cases[] = {
        {ImageFormat::Rgb565, false, 1, "TextureResource: incompatible formats: texture 1, image 1/0"},
        {ImageFormat::Grey, true, 9, "TextureResource: incompatible formats: texture 9, image 0/1"},
        {ImageFormat::Rgba8, true, 10, "TextureResource: incompatible formats: texture 10, image 2/1"},
        {ImageFormat::RgbaFloat, true, kTextureFormatFromImage,
         "TextureResource: incompatible formats: texture 10, image 3/1"},
        {ImageFormat::Rgba8, true, 11, "TextureResource: invalid texture format 11"},
        {ImageFormat::Rgba8, true, 3, "TextureResource: invalid texture format 3"},
    };
    for (const Case& c : cases) {
        // A fatal error ends the run it happens in, so each combination gets its own, with a fresh
        // database.
        ExpectFatalExit(RunWithGL([&] {
                            ResourceManager::GetDatabase().Init(8);
                            Image image(4, 4, c.imageFormat, c.alpha);
                            TextureResource::CreateFromImage(image, "bad", c.textureFormat);
                        }),
                        c.message);
    }
    std::string pvrtc = Build(Def(26, 1, 4, 4, {std::string(32, '\0')}));
    ExpectFatalExit(RunWithGL([&] {
                        ResourceManager::GetDatabase().Init(8);
                        // Cleared explicitly, so the outcome does not depend on what the driver
                        // offers.
                        ClearCaps(kGLCapPVRTC);
                        LoadBytes(NewTexture("p.qztex"), pvrtc);
                    }),
                    "TextureResource: PVRTC not supported");
}

TEST(TextureResourceTest, SubImagesAndUvScale) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TextureFileDef def = Def(9, 1, 16, 8, {std::string(128, '\x33')});
    // Given out of order and in mixed case on purpose. The indices expected below, 0 for
    // Button.Left, 1 for button.right and 2 for zeta, are in name order regardless of case.
    def.subImages = {{"zeta", 8, 0, 8, 8}, {"Button.Left", 0, 0, 4, 2}, {"button.right", 4, 0, 4, 2}};
    std::string atlas = Build(def);
    std::string plain = Build(Def(9, 1, 16, 8, {std::string(128, '\x33')}));
    ExpectCleanGLRun(RunWithGL([&] {
        ResourceManager::GetDatabase().Init(8);
        TextureResource* texture = NewTexture("Atlas.qztex");
        LoadBytes(texture, atlas);
        GL_CHECK_EQ(texture->subImageCount, 3);
        GL_CHECK_EQ(texture->FindSubImage("BUTTON.LEFT"), 0);
        GL_CHECK_EQ(texture->FindSubImage("Button.Right"), 1);
        GL_CHECK_EQ(texture->FindSubImage("ZETA"), 2);
        // A texture with sub-images does not answer to its own file name.
        GL_CHECK_EQ(texture->FindSubImage("atlas.qztex"), -1);
        // Sub-image 0 sets the scale: (0 + 4) / 16, (0 + 2) / 8.
        TextureHandle* handle = TextureHandle::FromTexture(texture);
        // The handle adds a reference to the one NewTexture returned, so both are released below.
        GL_CHECK_EQ(texture->refCount, 2);
        float scale[4];
        handle->GetUvScale(scale);
        GL_CHECK(scale[0] == 0.25f && scale[1] == 0.25f);
        handle->Release();
        texture->Release();

        texture = NewTexture("Plain.qztex");
        LoadBytes(texture, plain);
        // Without sub-images, the file name itself, in any case, stands for the whole texture as
        // index 0.
        GL_CHECK_EQ(texture->FindSubImage("PLAIN.QZTEX"), 0);
        GL_CHECK_EQ(texture->FindSubImage("other"), -1);
        texture->Release();

        // Not loaded yet: the whole texture.
        texture = NewTexture("later.qztex");
        handle = TextureHandle::FromTexture(texture);
        // The size is not known before loading, so the handle answers with a scale of 1 and no
        // offset instead of dividing by it.
        handle->GetUvScale(scale);
        GL_CHECK(scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 0.0f);
        handle->Release();
        texture->Release();
        ResourceManager::GetDatabase().Clear();
    }));
}
