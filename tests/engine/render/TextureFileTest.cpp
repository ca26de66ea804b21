// The qztex reader's checks on bad files, sub-image lookup, texture sizes
// and the software S3TC decoder against blocks worked out by hand.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "authoring/TextureFileWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/render/TextureDecodeDXT.h"
#include "engine/render/TextureFile.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/ChildProcess.h"

namespace {

// 8 x 4 RGBA with two levels and two sub-images.
TextureFileDef GoodDef() {
    // Format 1 takes four bytes per pixel, so the levels hold 8 * 4 * 4 = 128 and 4 * 2 * 4 = 32
    // bytes. Their fill bytes differ to tell them apart, and the sub-images are given out of order
    // so that the writer's sorting shows.
    TextureFileDef def;
    def.format = 1;
    def.width = 8;
    def.height = 4;
    def.levels = {std::string(8 * 4 * 4, '\x11'), std::string(4 * 2 * 4, '\x22')};
    def.subImages = {{"b", 4, 0, 4, 4}, {"A", 0, 0, 4, 4}};
    return def;
}

// A failed build is reported but the function still returns, since a gtest assertion that leaves
// the function needs a void return type.
std::string Build(const TextureFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildTextureFile(def, &bytes, &error)) << error;
    return bytes;
}

// The pointer is good only while the string lives and is not changed.
const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Decodes one block and returns its 16 pixels.
struct Pixels {
    // Pixels run row by row from the top left, so index 4 starts the second row; the four bytes
    // are red, green, blue and alpha.
    uint8_t p[16][4];
};
// The block must hold 8 bytes for format 11 and 16 bytes for formats 12 and 13.
Pixels Decode(const std::string& block, int format) {
    Pixels out;
    DecodeDXTBlock(Data(block), format, out.p);
    return out;
}

void ExpectPixel(const Pixels& pixels, int index, int r, int g, int b, int a) {
    EXPECT_EQ(pixels.p[index][0], r) << "pixel " << index;
    EXPECT_EQ(pixels.p[index][1], g) << "pixel " << index;
    EXPECT_EQ(pixels.p[index][2], b) << "pixel " << index;
    EXPECT_EQ(pixels.p[index][3], a) << "pixel " << index;
}

}  // namespace

TEST(TextureFileTest, GoodFileReadsBack) {
    std::string bytes = Build(GoodDef());
    TextureFileHeader header;
    ReadTextureFileHeader(Data(bytes), bytes.size(), "good.qztex", header);
    EXPECT_EQ(header.format, 1);
    EXPECT_EQ(header.storage, kTextureStorageRaw);
    EXPECT_EQ(header.width, 8);
    EXPECT_EQ(header.height, 4);
    EXPECT_EQ(header.filterMode, 1);
    EXPECT_EQ(header.wrap, 1);
    // Stops the test here on a wrong count, before level 1 is looked up.
    ASSERT_EQ(header.levelCount, 2);
    TextureFileLevel level = GetTextureFileLevel(Data(bytes), header, 1);
    EXPECT_EQ(level.size, 32u);
    EXPECT_EQ(level.data[0], 0x22);
    ASSERT_EQ(header.subImageCount, 2);
    // The writer sorts by name ignoring case.
    TextureSubImage records[2];
    ReadTextureSubImage(Data(bytes), header, 0, records[0]);
    ReadTextureSubImage(Data(bytes), header, 1, records[1]);
    EXPECT_STREQ(records[0].name, "A");
    EXPECT_EQ(records[1].x, 4);
    EXPECT_EQ(records[1].height, 4);
}

TEST(TextureFileTest, BadFilesAreFatalAndNameTheTexture) {
    const std::string good = Build(GoodDef());
    // Offsets: 12 format, 14 storage, 16 width, 18 height, 20 filter, 24 level table, 28 level count,
    // 32 sub-images, 36 sub-image count; the level table starts at 40.
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"version", good, "TextureResource: version mismatch (9 != 10)"},
        {"short", good.substr(0, 30), "TextureResource: bad.qztex: file too short (30 bytes)"},
        {"format", good, "TextureResource: bad.qztex: invalid texture format 18"},
        {"width", good, "TextureResource: bad.qztex: invalid size 0x4"},
        {"filter", good, "TextureResource: unsupported filter mode 4"},
        {"level count", good, "TextureResource: bad.qztex: invalid level count 5 for 8x4"},
        {"no levels", good, "TextureResource: bad.qztex: invalid level count 0 for 8x4"},
        {"level table", good, "TextureResource: bad.qztex: level table outside the file"},
        {"level offset", good, "TextureResource: bad.qztex: level 1 outside the file"},
        {"level size", good, "TextureResource: bad.qztex: level 0 holds 64 bytes, not 128"},
        {"sub-images", good, "TextureResource: bad.qztex: sub-image records outside the file"},
        {"tga dxt", good, "TextureResource: bad.qztex: format 11 cannot be stored as an image"},
    };
    // The patches find their case by position, so a row inserted in the table shifts the indices
    // below. Case 1 has no patch because its bytes are already cut to 30.
    SetU32(cases[0].bytes, 4, 9);
    SetU16(cases[2].bytes, 12, 18);
    SetU16(cases[3].bytes, 16, 0);
    SetU16(cases[4].bytes, 20, 4);
    // The sides of an 8 x 4 image shrink 8, 4, 2, 1, so four levels are the limit and five is the
    // first count beyond it.
    SetU32(cases[5].bytes, 28, 5);
    SetU32(cases[6].bytes, 28, 0);
    // A level entry is two 32-bit values, offset and size. Two levels need 16 bytes, and only 8
    // are left from here.
    SetU32(cases[7].bytes, 24, static_cast<uint32_t>(good.size() - 8));
    // Offset of level 1: its 32 bytes would start 16 bytes before the end of the file.
    SetU32(cases[8].bytes, 48, static_cast<uint32_t>(good.size() - 16));
    SetU32(cases[9].bytes, 44, 64);
    // With names of 32 bytes, this many records take more than 32 bits can count, so the bounds
    // check must not work with a wrapped product.
    SetU32(cases[10].bytes, 36, 0x10000000u);
    // Both patches are needed: format 11 is a usable DXT1 format by itself, and only together with
    // storage 2 is it refused.
    SetU16(cases[11].bytes, 12, 11);
    SetU16(cases[11].bytes, 14, 2);
    for (const Case& c : cases) {
        // A fatal error ends the process, so each case runs in a child. The log is created first,
        // with standard output as a sink, so that the message reaches the captured text.
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            TextureFileHeader header;
            ReadTextureFileHeader(Data(c.bytes), c.bytes.size(), "bad.qztex", header);
        });
        EXPECT_EQ(r.exitCode, 255) << c.what;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << ": " << r.out;
    }
}

TEST(TextureFileTest, RawLevelSizesFollowTheFormat) {
    EXPECT_EQ(TextureLevelByteSize(8, 4, 1), 128u);
    // One byte per pixel and no padding of the odd rows: 3 * 3 = 9. Format 7 below takes two
    // bytes, giving 5 * 1 * 2 = 10.
    EXPECT_EQ(TextureLevelByteSize(3, 3, 9), 9u);
    EXPECT_EQ(TextureLevelByteSize(5, 1, 7), 10u);
    // Whole blocks, also for levels below 4 pixels.
    EXPECT_EQ(TextureLevelByteSize(8, 8, 11), 32u);
    EXPECT_EQ(TextureLevelByteSize(2, 1, 11), 8u);
    // Six pixels need two blocks across, and two blocks of 16 bytes make 32. The 0x80 bit does not
    // affect the size.
    EXPECT_EQ(TextureLevelByteSize(6, 4, 13 | 0x80), 32u);
    EXPECT_EQ(TextureLevelByteSize(4, 4, 26), 32u);
    // Halving 8 four times would give 0, so the side is held at 1.
    EXPECT_EQ(TextureLevelSide(8, 4), 1);
    EXPECT_EQ(TextureLevelSide(100, 2), 25);
}

TEST(TextureFileTest, TextureSidesRiseToPowersOfTwoWithoutSupport) {
    // Each row is the side, whether any size is supported, and the expected side. Without support
    // 65 rises to 128 although 64 is nearer, and 1 becomes 2, not 1.
    const int cases[][3] = {{100, 0, 128}, {50, 0, 64},  {1, 0, 2},     {2, 0, 2},
                            {64, 0, 64},   {65, 0, 128}, {100, 1, 100}, {1, 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(TextureSideFor(c[0], c[1] != 0), c[2]) << c[0];
}

TEST(TextureFileTest, SubImagesAreFoundIgnoringCase) {
    TextureSubImage records[3] = {};
    const char* names[3] = {"Alpha", "beta", "Gamma.Long.Name.Filling.32.Chars"};
    // The terminators are not copied; the zeroed records supply them for the shorter names, while
    // the third name fills its field to the last byte.
    for (int i = 0; i < 3; ++i) std::memcpy(records[i].name, names[i], std::strlen(names[i]));
    EXPECT_EQ(FindTextureSubImage(records, 3, "ALPHA"), 0);
    EXPECT_EQ(FindTextureSubImage(records, 3, "Beta"), 1);
    // A name filling all 32 bytes has no terminator and still matches, but not a longer one.
    EXPECT_EQ(FindTextureSubImage(records, 3, "gamma.long.name.filling.32.chars"), 2);
    EXPECT_EQ(FindTextureSubImage(records, 3, "gamma.long.name.filling.32.charsX"), -1);
    EXPECT_EQ(FindTextureSubImage(records, 3, "delta"), -1);
    EXPECT_EQ(FindTextureSubImage(records, 0, "alpha"), -1);
}

TEST(TextureFileTest, Dxt1ColourBlocks) {
    // Red and blue, c0 > c1: four colours, thirds between them.
    Pixels four = Decode(Dxt1Block(0xF800, 0x001F, 0xE4E4E4E4), 11);
    // Indices are two bits each, lowest first, so the byte 0xE4 gives the pixels of a row the
    // colours 0, 1, 2 and 3. For colour 2, red is (2 * 255 + 0) / 3 = 170 and blue (0 + 255) / 3 =
    // 85.
    ExpectPixel(four, 0, 255, 0, 0, 255);
    ExpectPixel(four, 1, 0, 0, 255, 255);
    ExpectPixel(four, 2, 170, 0, 85, 255);
    ExpectPixel(four, 3, 85, 0, 170, 255);
    ExpectPixel(four, 15, 85, 0, 170, 255);
    // c0 <= c1: the half-way colour and transparent black.
    Pixels three = Decode(Dxt1Block(0x001F, 0xF800, 0x000000E4), 11);
    // The half-way value 127.5 is cut to 127. Only the first row has indices here, so pixel 4
    // falls back to colour 0, now blue.
    ExpectPixel(three, 2, 127, 0, 127, 255);
    ExpectPixel(three, 3, 0, 0, 0, 0);
    ExpectPixel(three, 4, 0, 0, 255, 255);
    // Channels widen by repeating their top bits: 16 of 31 is 132, 32 of 63 is 130.
    Pixels grey = Decode(Dxt1Block(0x8410, 0x0000, 0), 11);
    // In bits, 16 << 3 | 16 >> 2 is 132 and 32 << 2 | 32 >> 4 is 130.
    ExpectPixel(grey, 7, 132, 130, 132, 255);
}

TEST(TextureFileTest, Dxt3ExplicitAlphas) {
    // Row 0 nibbles 0, 5, 15, 1; the other rows all 8.
    uint64_t alphas = 0x1F50ull | 0x8888ull << 16 | 0x8888ull << 32 | 0x8888ull << 48;
    Pixels pixels = Decode(Dxt3Block(alphas, 0x07E0, 0x0000, 0), 12);
    // The lowest nibble belongs to pixel 0, and each is multiplied by 17 to span 0 to 255: 5
    // becomes 85 and 8 becomes 136.
    ExpectPixel(pixels, 0, 0, 255, 0, 0);
    ExpectPixel(pixels, 1, 0, 255, 0, 85);
    ExpectPixel(pixels, 2, 0, 255, 0, 255);
    ExpectPixel(pixels, 3, 0, 255, 0, 17);
    ExpectPixel(pixels, 9, 0, 255, 0, 136);
    // The explicit alpha replaces the colour block's transparent black.
    Pixels black = Decode(Dxt3Block(0xFFFFFFFFFFFFFFFFull, 0x0000, 0x001F, 0xFFFFFFFF), 12);
    // The colour still follows the c0 <= c1 rule, so index 3 is black; four-colour mode would give
    // a blue of 170.
    ExpectPixel(black, 5, 0, 0, 0, 255);
}

TEST(TextureFileTest, Dxt5InterpolatedAlphas) {
    // Pixel 0 index 2, pixel 1 index 7, pixel 2 index 6, pixel 15 index 1.
    uint64_t indices = 2ull | 7ull << 3 | 6ull << 6 | 1ull << 45;
    Pixels eight = Decode(Dxt5Block(255, 0, indices, 0xFFFF, 0xFFFF, 0), 13);
    // Each index takes three bits, which puts pixel 15 at bit 45. Index 2 mixes (6 * 255 + 0) / 7
    // = 218, rounded down.
    ExpectPixel(eight, 0, 255, 255, 255, 218);
    EXPECT_EQ(eight.p[1][3], 36);  // (255 + 6 * 0) / 7
    EXPECT_EQ(eight.p[2][3], 72);  // (2 * 255 + 5 * 0) / 7
    EXPECT_EQ(eight.p[3][3], 255);
    EXPECT_EQ(eight.p[15][3], 0);
    // a0 <= a1: four steps, then 0 and 255.
    Pixels six = Decode(Dxt5Block(0, 255, indices, 0xFFFF, 0xFFFF, 0), 13);
    // Index 2 is now the first of the four steps, (4 * 0 + 255) / 5 = 51, while 6 and 7 stand for
    // the fixed 0 and 255.
    EXPECT_EQ(six.p[0][3], 51);
    EXPECT_EQ(six.p[1][3], 255);
    EXPECT_EQ(six.p[2][3], 0);
    EXPECT_EQ(six.p[15][3], 255);
}

TEST(TextureFileTest, LevelsDecodeBlockByBlockIntoLargerBuffers) {
    // Two DXT1 blocks side by side: red, then blue; into an 8 x 8 buffer.
    std::string blocks = Dxt1Block(0xF800, 0xF800, 0) + Dxt1Block(0x001F, 0x001F, 0);
    uint8_t rgba[8 * 8 * 4];
    // The filler makes any byte that the decoder leaves alone recognisable.
    std::memset(rgba, 0x77, sizeof rgba);
    DecodeDXTLevel(Data(blocks), 11, 8, 4, rgba, 8, 8);
    auto at = [&](int x, int y) { return rgba + (y * 8 + x) * 4; };
    EXPECT_EQ(at(3, 3)[0], 255);
    EXPECT_EQ(at(4, 0)[2], 255);
    EXPECT_EQ(at(4, 0)[0], 0);
    EXPECT_EQ(at(7, 3)[3], 255);
    EXPECT_EQ(at(0, 4)[0], 0x77);  // below the level: untouched
    // A 2 x 2 level keeps only the block's top-left corner.
    uint8_t small[2 * 2 * 4];
    DecodeDXTLevel(Data(blocks), 11, 2, 2, small, 2, 2);
    // The last of the four pixels is red, so the rows were written 2 pixels apart and not a whole
    // block apart.
    EXPECT_EQ(small[3 * 4], 255);
}

TEST(TextureFileTest, LoadNamesTheTextureInFatalErrors) {
    std::string bytes = Build(GoodDef());
    // Shrinks the stored size of level 0, as in the level size case above, but this time the error
    // has to come through the resource.
    SetU32(bytes, 44, 64);
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        ResourceDatabase& database = ResourceManager::GetDatabase();
        database.Init(8);
        // The record must exist before the texture, whose id is built from the record's index.
        // That is how the error can name a file when the buffer holds only bytes.
        ResourceRecord* record = database.AllocRecord("broken.qztex");
        Resource* texture = TextureResource::Create(MakeResourceId(kTextureResourceType, database.GetIndex(record)));
        // The parent cannot see the child's objects, so the size goes out through the captured
        // output.
        std::printf("size %d\n", texture->sizes[0]);
        DataBuffer* data = DataBuffer::Wrap(bytes.data(), static_cast<uint32_t>(bytes.size()));
        texture->Load(data);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("size 84"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TextureResource: broken.qztex: level 0 holds 64 bytes, not 128"), std::string::npos) << r.out;
}
