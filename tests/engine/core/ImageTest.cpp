/*
 * Checks an image class that stores grey, 5-6-5, 8-bit RGBA or float RGBA pixels in one tightly
 * packed block. Single-pixel access converts to and from four RGBA bytes, and the tests for fill,
 * blit, conversion and gamma compare either those bytes or the raw storage. File tests go through
 * encoding, decoding and the type chosen from an extension or given outright. Some failures return
 * null or false, but unsupported uses end the process, so these run in child processes.
 */
#include "engine/core/Image.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "authoring/TgaWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Lets the test library print the channels when two pixels differ.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// GetPixel fills four bytes in red, green, blue, alpha order for each format tested, so one helper
// serves them all.
Rgba Read(const Image& image, int x, int y) {
    uint8_t bytes[4];
    image.GetPixel(bytes, x, y);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Copies raw floats past SetPixel, whose byte channels cannot express values below 0 or above 1.
// The image must be RgbaFloat, as 16 bytes are written.
void SetFloats(Image& image, int x, int y, float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    memcpy(image.PixelAt(x, y), channels, sizeof channels);
}

float FloatAt(const Image& image, int x, int y, int channel) {
    float value;
    // Each channel is a 4-byte float. memcpy reads it without assuming anything about the
    // alignment of the byte storage.
    memcpy(&value, image.PixelAt(x, y) + channel * 4, sizeof value);
    return value;
}

TEST(Image, FormatsAllocateTheirPixelSize) {
    struct Case {
        int32_t format;
        bool hasAlpha;
        uint32_t bytesPerPixel;
    } cases[] = {
        {ImageFormat::Grey, false, 1},  {ImageFormat::Grey, true, 2},       {ImageFormat::Rgb565, false, 2},
        {ImageFormat::Rgba8, false, 4}, {ImageFormat::RgbaFloat, true, 16},
    };
    // The alpha flag adds a byte to grey, while Rgba8 takes four bytes even without it.
    for (const Case& c : cases) {
        Image* image = Image::Create(3, 5, c.format, c.hasAlpha);
        EXPECT_EQ(image->bytesPerPixel, c.bytesPerPixel) << "format " << c.format;
        EXPECT_EQ(image->PixelDataSize(), 15u * c.bytesPerPixel);
        // Pixel (2, 4) of an image 3 wide is number 4 * 3 + 2 = 14, with no padding between rows.
        EXPECT_EQ(image->PixelAt(2, 4), image->pixels + 14 * c.bytesPerPixel) << "rows are back to back";
        delete image;
    }
    Image empty;
    EXPECT_EQ(empty.format, -1);
    EXPECT_EQ(empty.pixels, nullptr);
    empty.Allocate(2, 2, ImageFormat::Rgba8, true);
    EXPECT_EQ(empty.format, ImageFormat::Rgba8);
    empty.FreePixels();
    EXPECT_EQ(empty.pixels, nullptr);
}

TEST(Image, PixelsConvertOnWriteAndRead) {
    struct Case {
        const char* name;
        int32_t format;
        bool hasAlpha;
        uint32_t written;
        Rgba read;
    } cases[] = {
        {"rgba8 keeps the bytes", ImageFormat::Rgba8, false, PackColor(10, 20, 30, 40), {10, 20, 30, 40}},
        {"grey averages", ImageFormat::Grey, false, PackColor(30, 60, 90, 40), {60, 60, 60, 255}},
        {"grey rounds down", ImageFormat::Grey, false, PackColor(1, 1, 0, 0), {0, 0, 0, 255}},
        {"grey with alpha", ImageFormat::Grey, true, PackColor(30, 60, 90, 40), {60, 60, 60, 40}},
        {"565 gives raw fields", ImageFormat::Rgb565, false, PackColor(31, 63, 31, 7), {31, 63, 31, 255}},
        {"565 keeps the low bits", ImageFormat::Rgb565, false, PackColor(33, 65, 40, 0), {1, 1, 8, 255}},
        {"float", ImageFormat::RgbaFloat, true, PackColor(255, 0, 255, 0), {255, 0, 255, 0}},
    };
    // Grey stores the truncated mean: (30 + 60 + 90) / 3 = 60 and (1 + 1 + 0) / 3 = 0. Rgb565
    // keeps low bits without scaling, so 33 & 31 = 1, 65 & 63 = 1 and 40 & 31 = 8. A format that
    // stores no alpha reads back 255.
    for (const Case& c : cases) {
        Image image(2, 2, c.format, c.hasAlpha);
        image.SetPixel(1, 1, c.written);
        EXPECT_EQ(Read(image, 1, 1), c.read) << c.name;
    }

    Image packed(1, 1, ImageFormat::Rgb565, false);
    // Red 31 shifted up by 11 is 0xF800, stored low byte first.
    packed.SetPixel(0, 0, PackColor(31, 0, 0, 0));
    EXPECT_EQ(packed.pixels[0], 0x00);
    EXPECT_EQ(packed.pixels[1], 0xF8) << "red in the top five bits of a little-endian word";
    // Each value fits its field of 5, 6 or 5 bits, so nothing is lost and the round trip can be
    // exact.
    packed.SetPixel(0, 0, PackColor(0x15, 0x2A, 0x0B, 0));
    const uint16_t word = static_cast<uint16_t>(packed.pixels[0] | packed.pixels[1] << 8);
    Rgba raw = Read(packed, 0, 0);
    packed.SetPixel(0, 0, PackColor(raw.r, raw.g, raw.b, raw.a));
    EXPECT_EQ(packed.pixels[0] | packed.pixels[1] << 8, word) << "read then write gives back the same word";

    Image floats(1, 1, ImageFormat::RgbaFloat, true);
    SetFloats(floats, 0, 0, 0.5f, 1.5f, -0.5f, 0.999f);
    // 0.5 * 255 = 127.5 is cut to 127 and 0.999 * 255 = 254.745 to 254; 1.5 and -0.5 are clamped
    // to the ends.
    EXPECT_EQ(Read(floats, 0, 0), (Rgba{127, 255, 0, 254})) << "x 255, truncated, clamped";
    floats.SetPixel(0, 0, PackColor(51, 0, 255, 102));
    EXPECT_FLOAT_EQ(FloatAt(floats, 0, 0, 0), 51 / 255.0f);
    EXPECT_FLOAT_EQ(FloatAt(floats, 0, 0, 3), 102 / 255.0f);
}

TEST(Image, FillSetsEveryPixel) {
    Image colour(3, 2, ImageFormat::Rgba8, true);
    colour.Fill(PackColor(1, 2, 3, 4));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(memcmp(colour.pixels + 4 * i, "\x01\x02\x03\x04", 4), 0);

    Image grey(3, 2, ImageFormat::Grey, true);
    grey.Fill(PackColor(30, 60, 90, 7));
    // 0x3C is 60, the mean of the three colours, followed by the alpha byte 7.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(memcmp(grey.pixels + 2 * i, "\x3C\x07", 2), 0);

    Image floats(2, 1, ImageFormat::RgbaFloat, false);
    floats.Fill(PackColor(255, 0, 0, 255));
    EXPECT_EQ(FloatAt(floats, 1, 0, 0), 1.0f);
    EXPECT_EQ(FloatAt(floats, 1, 0, 1), 0.0f);
}

TEST(Image, BlitIsCutAtTheRightAndBottomEdges) {
    Image target(4, 3, ImageFormat::Rgba8, true);
    // Gives the pixels that the blit must leave alone a known value.
    target.Fill(PackColor(0, 0, 0, 0));
    Image source(3, 3, ImageFormat::Rgba8, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) source.SetPixel(x, y, PackColor(x, y, 9, 9));
    // From corner (2, 1) a 4 by 3 target has room for two columns and two rows, so source pixels
    // (0, 0) to (1, 1) arrive and the rest is cut.
    target.Blit(source, 2, 1);
    EXPECT_EQ(Read(target, 1, 1), (Rgba{0, 0, 0, 0})) << "left of the corner untouched";
    EXPECT_EQ(Read(target, 2, 1), (Rgba{0, 0, 9, 9}));
    // Target (3, 2) lies one right of and one below the corner, so it shows source (1, 1).
    EXPECT_EQ(Read(target, 3, 2), (Rgba{1, 1, 9, 9}));
    EXPECT_EQ(Read(target, 2, 0), (Rgba{0, 0, 0, 0})) << "above the corner untouched";

    target.Blit(source, 4, 3);  // wholly outside: nothing
    EXPECT_EQ(Read(target, 3, 2), (Rgba{1, 1, 9, 9}));
}

TEST(Image, BlitConvertsBetweenFormats) {
    Image colour(2, 1, ImageFormat::Rgba8, true);
    colour.SetPixel(0, 0, PackColor(30, 60, 90, 10));
    colour.SetPixel(1, 0, PackColor(255, 255, 255, 20));
    Image grey(2, 1, ImageFormat::Grey, true);
    grey.Blit(colour, 0, 0);
    EXPECT_EQ(grey.pixels[0], 60);
    EXPECT_EQ(grey.pixels[1], 10);
    // Grey with alpha takes two bytes per pixel, so index 2 is the second pixel's grey.
    EXPECT_EQ(grey.pixels[2], 255);

    // Grey without alpha into grey with alpha: one byte per pixel becomes two.
    Image plain(2, 1, ImageFormat::Grey, false);
    plain.pixels[0] = 5;
    plain.pixels[1] = 6;
    Image withAlpha(2, 1, ImageFormat::Grey, true);
    withAlpha.Blit(plain, 0, 0);
    // The source has no alpha, so each pixel gets 0xFF, fully opaque.
    EXPECT_EQ(memcmp(withAlpha.pixels, "\x05\xFF\x06\xFF", 4), 0);
}

TEST(Image, FlipVerticalSwapsRows) {
    Image image(2, 3, ImageFormat::Grey, false);
    // The rows are "ab", "cd" and "ef". The middle one stays, and the order within a row must not
    // change.
    memcpy(image.pixels, "abcdef", 6);
    image.FlipVertical();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.pixels), 6), "efcdab");
}

TEST(Image, SetAlphaAndClearAlpha) {
    Image colour(2, 1, ImageFormat::Rgba8, true);
    colour.Fill(PackColor(1, 2, 3, 4));
    struct Case {
        float alpha;
        uint8_t byte;
    } cases[] = {{0.5f, 127}, {1.0f, 255}, {2.0f, 255}, {-1.0f, 0}, {0.0f, 0}};
    // Alpha is clamped to 0..1, multiplied by 255 and truncated: 0.5 gives 127.
    for (const Case& c : cases) {
        colour.SetAlpha(c.alpha);
        // Byte 7 is the alpha of the second pixel and byte 4 its red, so this also shows that the
        // change reaches past the first pixel.
        EXPECT_EQ(colour.pixels[7], c.byte) << "alpha " << c.alpha;
        EXPECT_EQ(colour.pixels[4], 1) << "colour untouched";
    }
    Image floats(1, 1, ImageFormat::RgbaFloat, true);
    floats.Fill(PackColor(0, 0, 0, 0));
    floats.SetAlpha(0.25f);
    EXPECT_EQ(FloatAt(floats, 0, 0, 3), 0.25f);

    Image packed(1, 1, ImageFormat::Rgb565, false);
    // Two different bytes are planted so that a stray write would show.
    packed.pixels[0] = 0x12;
    packed.pixels[1] = 0x34;
    packed.SetAlpha(0.0f);
    EXPECT_EQ(packed.pixels[0], 0x12) << "565 has no alpha to set";

    // Drops the flag without touching the pixels: the alpha byte is still the 0 left by the last
    // SetAlpha above.
    colour.ClearAlpha();
    EXPECT_EQ(colour.hasAlpha, 0);
    EXPECT_EQ(colour.pixels[7], 0) << "the bytes stay";
}

TEST(Image, ApplyGammaRaisesColoursOnly) {
    Image colour(3, 1, ImageFormat::Rgba8, true);
    colour.SetPixel(0, 0, PackColor(0, 128, 255, 77));
    colour.SetPixel(1, 0, PackColor(51, 51, 51, 0));
    // Raises each colour, scaled to 0..1, to the given power. Alpha is left out, so 77 and 0 must
    // survive.
    colour.ApplyGamma(2.0f);
    // 128 / 255 squared x 255 = 64.25; 51 / 255 = 0.2, squared x 255 = 10.2.
    EXPECT_EQ(Read(colour, 0, 0), (Rgba{0, 64, 255, 77}));
    EXPECT_EQ(Read(colour, 1, 0), (Rgba{10, 10, 10, 0}));

    Image floats(1, 1, ImageFormat::RgbaFloat, true);
    SetFloats(floats, 0, 0, 0.5f, 2.0f, 0.0f, 0.5f);
    floats.ApplyGamma(2.0f);
    EXPECT_FLOAT_EQ(FloatAt(floats, 0, 0, 0), 0.25f);
    EXPECT_FLOAT_EQ(FloatAt(floats, 0, 0, 1), 4.0f) << "floats are not clamped";
    EXPECT_FLOAT_EQ(FloatAt(floats, 0, 0, 3), 0.5f);
}

TEST(Image, ConvertCopiesOrConverts) {
    Image colour(2, 1, ImageFormat::Rgba8, true);
    colour.SetPixel(0, 0, PackColor(30, 60, 90, 255));
    colour.SetPixel(1, 0, PackColor(0, 0, 3, 128));
    // Convert returns a new image that the caller deletes. The source's alpha flag carries over,
    // so grey gets an alpha byte here.
    Image* grey = colour.Convert(ImageFormat::Grey);
    EXPECT_EQ(grey->format, ImageFormat::Grey);
    EXPECT_EQ(grey->hasAlpha, 1);
    EXPECT_EQ(Read(*grey, 0, 0), (Rgba{60, 60, 60, 255}));
    EXPECT_EQ(Read(*grey, 1, 0), (Rgba{1, 1, 1, 128}));
    delete grey;

    // -1 asks for the current format. Like naming that format, it still makes a copy with pixels
    // of its own.
    for (int32_t same : {-1, static_cast<int32_t>(ImageFormat::Rgba8)}) {
        Image* copy = colour.Convert(same);
        ASSERT_EQ(copy->format, ImageFormat::Rgba8);
        EXPECT_NE(copy->pixels, colour.pixels);
        EXPECT_EQ(memcmp(copy->pixels, colour.pixels, 8), 0);
        delete copy;
    }
}

TEST(Image, EncodeDecodeByFileType) {
    Image image(4, 4, ImageFormat::Grey, false);
    image.Fill(PackColor(9, 9, 9, 0));
    DataBuffer* tga = image.Encode(ImageFileType::Tga);
    ASSERT_NE(tga, nullptr);
    // Encoding to PNG returns null here, whereas saving or loading a PNG file ends the process, as
    // the last test shows.
    EXPECT_EQ(image.Encode(ImageFileType::Png), nullptr) << "no PNG encoder in this build";

    Image* back = Image::Decode(tga->data, tga->used, ImageFileType::Tga);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Read(*back, 3, 3), (Rgba{9, 9, 9, 255}));
    delete back;
    EXPECT_EQ(Image::Decode(tga->data, tga->used, ImageFileType::Png), nullptr);
    // Decoding an unknown type gives null, while encoding to one is fatal.
    EXPECT_EQ(Image::Decode(tga->data, tga->used, 7), nullptr);
    // The buffer from Encode is given back through Release, unlike images, which are deleted.
    tga->Release();
}

TEST(Image, SaveAndLoadTgaFiles) {
    TempDir dir;
    Image image(16, 16, ImageFormat::Rgba8, false);
    image.Fill(PackColor(0x11, 0x22, 0x33, 0xFF));
    // The upper-case extension shows that the file type is found without regard to case.
    const std::string path = dir.Join("shot.TGA");
    ASSERT_TRUE(image.Save(path.c_str()));
    // Raw pixels would need at least 256 * 3 bytes, so the data is run-length packed. 82 matches
    // the 18-byte TGA header plus one 4-byte run for each of 16 rows.
    EXPECT_EQ(ReadFileBytes(path).size(), 82u);
    ASSERT_TRUE(image.Save(dir.Join("typed.bin").c_str(), ImageFileType::Tga))
        << "an explicit type ignores the extension";
    EXPECT_EQ(ReadFileBytes(dir.Join("typed.bin")), ReadFileBytes(path));
    EXPECT_FALSE(image.SaveTGA(dir.Join("missing/shot.tga").c_str())) << "a failed write only returns false";

    // A file from the independent writer, loaded as stored and converted.
    TgaPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.rgba = {PackColor(30, 60, 90, 200), PackColor(1, 2, 3, 4)};
    TgaOptions options;
    options.storage = TgaStorage::kBgra32;
    dir.WriteFile("icon.tga", WriteTga(picture, options));
    Image* icon = Image::Load(dir.Join("icon.tga").c_str());
    // Load hands over a new image, deleted below, or null.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->format, ImageFormat::Rgba8);
    EXPECT_EQ(Read(*icon, 0, 0), (Rgba{30, 60, 90, 200}));
    delete icon;
    // The format argument does not convert: stored data that does not match it makes the load
    // fail.
    EXPECT_EQ(Image::Load(dir.Join("icon.tga").c_str(), ImageFormat::Grey), nullptr)
        << "32-bit data cannot be read as grey";

    dir.WriteFile("broken.tga", "not an image");
    dir.WriteFile("empty.tga", "");
    dir.WriteFile("icon.jpg", "\xFF\xD8\xFF");
    // Bad contents, an empty file, an absent file, a JPEG and a name without extension all give
    // null, so callers must check the result.
    EXPECT_EQ(Image::Load(dir.Join("broken.tga").c_str()), nullptr);
    EXPECT_EQ(Image::Load(dir.Join("empty.tga").c_str()), nullptr);
    EXPECT_EQ(Image::Load(dir.Join("none.tga").c_str()), nullptr);
    EXPECT_EQ(Image::Load(dir.Join("icon.jpg").c_str()), nullptr) << "JPEG quietly gives null";
    EXPECT_EQ(Image::Load(dir.Join("icon").c_str()), nullptr);
}

// Each case ends its process with code 255 after logging the message, so it needs a child of its
// own. An explicit type outranks the extension: Png on a .bmp path gives the PNG message, and an
// unknown type 9 fails as a write.
TEST(Image, UnsupportedUsesAreFatal) {
    TempDir dir;
    const std::string png = dir.Join("shot.png");
    const std::string bmp = dir.Join("shot.bmp");
    struct Case {
        std::string message;
        std::function<void()> call;
    } cases[] = {
        {"image: invalid color format 4", [] { Image image(1, 1, 4, false); }},
        {"image: invalid color format -1", [] { Image::Create(1, 1, -1, false); }},
        {"image: can't fill color format 1", [] { Image(1, 1, ImageFormat::Rgb565, false).Fill(0); }},
        {"image: not implemented", [] { Image(1, 1, ImageFormat::Grey, false).SetAlpha(1.0f); }},
        {"image: invalid image file type 3", [] { Image(1, 1, ImageFormat::Grey, false).Encode(3); }},
        {"image: PNG not supported in this configuration",
         [png] { Image(1, 1, ImageFormat::Grey, false).Save(png.c_str()); }},
        {"image: PNG not supported in this configuration",
         [bmp] { Image(1, 1, ImageFormat::Grey, false).Save(bmp.c_str(), ImageFileType::Png); }},
        {"image: failed to write to " + bmp, [bmp] { Image(1, 1, ImageFormat::Grey, false).Save(bmp.c_str()); }},
        {"image: failed to write to " + bmp, [bmp] { Image(1, 1, ImageFormat::Grey, false).Save(bmp.c_str(), 9); }},
        {"image: PNG not supported in this configuration", [png] { Image::Load(png.c_str()); }},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&c] {
            // The log has to exist before the call, because the parent looks for the fatal message
            // in the child's output.
            CreateLog(StdoutAndFileSink);
            c.call();
        });
        EXPECT_EQ(r.exitCode, 255) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << "wanted '" << c.message << "' in:\n" << r.out;
    }
    // The refused saves must not leave even an empty file behind.
    EXPECT_FALSE(PathExists(png));
    EXPECT_FALSE(PathExists(bmp));
}

}  // namespace
