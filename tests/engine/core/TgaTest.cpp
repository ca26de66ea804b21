/*
 * Tests reading and writing of TGA images in both directions. Decoder tests build files with the
 * authoring writer or byte by byte, then compare pixels, or expect null for damaged input. Encoder
 * tests compare the output with hand-built bytes, which fixes packet boundaries and the choice
 * between run-length and uncompressed data. A round trip then joins the two. Pixels are compared
 * as packed colours with red in the lowest byte, whereas colour files store blue first.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/ByteWriter.h"
#include "authoring/TgaWriter.h"
#include "engine/core/Image.h"
#include "engine/core/TgaHeader.h"
#include "engine/platform/os/DataBuffer.h"

namespace {

// A format of -1 lets the file decide the image format. The caller owns the returned image and
// must delete it, also in tests that expect null.
Image* DecodeBytes(const std::string& bytes, int32_t format = -1) {
    return DecodeTga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), format);
}

std::string Bytes(const DataBuffer& buffer) {
    // Copies just the used part of the buffer and leaves out whatever else it has reserved.
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.used);
}

std::string Encoded(const Image& image) {
    // The bytes are copied out before the buffer is released. A null buffer becomes an empty
    // string, which fails the size and content comparisons in the tests.
    DataBuffer* buffer = image.EncodeTGA();
    std::string bytes = buffer != nullptr ? Bytes(*buffer) : std::string();
    if (buffer != nullptr) buffer->Release();
    return bytes;
}

uint32_t PixelOf(const Image& image, int x, int y) {
    uint8_t rgba[4];
    image.GetPixel(rgba, x, y);
    // Images of different formats become comparable this way, since GetPixel delivers four
    // channels for each of them.
    return PackColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// 5 x 3 with runs and single pixels, so run-length files hold both packet kinds.
TgaPicture TestPicture() {
    TgaPicture picture;
    picture.width = 5;
    picture.height = 3;
    // Within each of the three colours, red, green and blue differ, so a swapped channel order
    // cannot go unnoticed. The alpha values 40, 255 and 0 show whether alpha is kept.
    const uint32_t a = PackColor(10, 20, 30, 40), b = PackColor(200, 100, 50, 255), c = PackColor(1, 2, 3, 0);
    picture.rgba = {a, a, a, b, c,  //
                    c, b, a, b, c,  //
                    b, b, b, b, b};
    return picture;
}

// What the reader must make of a picture pixel stored in the given way.
uint32_t Expected(uint32_t rgba, TgaStorage storage, int alphaBits) {
    // Takes the colour apart in the order in which PackColor joins it, with red lowest and alpha
    // highest.
    const uint32_t r = rgba & 0xFF, g = (rgba >> 8) & 0xFF, b = (rgba >> 16) & 0xFF, a = rgba >> 24;
    switch (storage) {
        case TgaStorage::kBgr24:
            return PackColor(r, g, b, 255);
        case TgaStorage::kBgra32:
            // With no alpha bits declared, the fourth byte of a pixel is ignored and the pixel
            // reads as opaque.
            return PackColor(r, g, b, alphaBits > 0 ? a : 255);
        case TgaStorage::kGrey8:
            // Grey files hold the red channel of the picture, which comes back in all three
            // colours: (10, 20, 30, 40) reads as (10, 10, 10, 255).
            return PackColor(r, r, r, 255);
        case TgaStorage::kGreyAlpha16:
            return PackColor(r, r, r, a);
    }
    return 0;
}

// Pairs what the writer is told, storage and alpha bits, with what the decoded image must report
// about itself.
struct KindCase {
    const char* name;
    TgaStorage storage;
    int alphaBits;
    int32_t format;
    uint32_t bytesPerPixel;
    bool hasAlpha;
};

const KindCase kKinds[] = {
    {"24-bit colour", TgaStorage::kBgr24, 0, ImageFormat::Rgba8, 4, false},
    {"32-bit colour with 8 alpha bits", TgaStorage::kBgra32, 8, ImageFormat::Rgba8, 4, true},
    {"32-bit colour without alpha bits", TgaStorage::kBgra32, 0, ImageFormat::Rgba8, 4, false},
    {"8-bit grey", TgaStorage::kGrey8, 0, ImageFormat::Grey, 1, false},
    {"16-bit grey with alpha", TgaStorage::kGreyAlpha16, 8, ImageFormat::Grey, 2, true},
};

TEST(DecodeTga, EveryAcceptedKindStoredEveryWay) {
    const TgaPicture picture = TestPicture();
    for (const KindCase& kind : kKinds) {
        for (bool runLength : {false, true}) {
            for (bool bottomUp : {false, true}) {
                TgaOptions options;
                options.storage = kind.storage;
                options.alphaBits = kind.alphaBits;
                options.runLength = runLength;
                options.bottomUp = bottomUp;
                // The run-length files get a two-byte ID, which moves the pixel data back, so the
                // reader has to skip it to find the first packet.
                options.id = runLength ? "id" : "";
                SCOPED_TRACE(std::string(kind.name) + (runLength ? ", run-length" : ", uncompressed") +
                             (bottomUp ? ", bottom-up" : ", top-down"));
                Image* image = DecodeBytes(WriteTga(picture, options));
                // The checks below use the image, so a null must end the test here.
                ASSERT_NE(image, nullptr);
                EXPECT_EQ(image->format, kind.format);
                EXPECT_EQ(image->bytesPerPixel, kind.bytesPerPixel);
                EXPECT_EQ(image->hasAlpha != 0, kind.hasAlpha);
                EXPECT_EQ(image->width, 5);
                EXPECT_EQ(image->height, 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 5; ++x)
                        EXPECT_EQ(PixelOf(*image, x, y), Expected(picture.At(x, y), kind.storage, kind.alphaBits))
                            << "pixel " << x << "," << y;
                delete image;
            }
        }
    }
}

TEST(DecodeTga, BottomUpFileIsFlipped) {
    // Two rows stored bottom row first: the file's first row is the picture's last.
    ByteWriter file;
    TgaPicture shape;
    shape.width = 1;
    shape.height = 2;
    TgaOptions options;
    options.storage = TgaStorage::kBgr24;
    options.bottomUp = true;
    WriteTgaHeaderFor(file, shape, options);
    // Bytes are stored as blue, green, red, so 3, 2, 1 is the colour (1, 2, 3).
    file.U8(3), file.U8(2), file.U8(1);  // stored first: bottom row
    file.U8(6), file.U8(5), file.U8(4);  // stored second: top row
    // Bit 5 of the descriptor marks a top-left origin. Zero therefore confirms that the file
    // really claims to be bottom-up.
    ASSERT_EQ(static_cast<uint8_t>(file.Data()[tga::kDescriptor]), 0);
    Image* image = DecodeBytes(file.Data());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelOf(*image, 0, 0), PackColor(4, 5, 6, 255));
    EXPECT_EQ(PixelOf(*image, 0, 1), PackColor(1, 2, 3, 255));
    delete image;
}

TEST(DecodeTga, FormatChosenByCallerMustSuitTheDepth) {
    const TgaPicture picture = TestPicture();
    // A requested format is not a conversion: grey files decode only as Grey and colour files only
    // as Rgba8 among these rows. The last row passes a number that must be refused as well.
    struct Case {
        TgaStorage storage;
        int32_t format;
        bool decodes;
    } cases[] = {
        {TgaStorage::kBgr24, ImageFormat::Rgba8, true},
        {TgaStorage::kBgr24, ImageFormat::Grey, false},
        {TgaStorage::kGrey8, ImageFormat::Rgba8, false},
        {TgaStorage::kGrey8, ImageFormat::Grey, true},
        {TgaStorage::kBgra32, ImageFormat::Rgb565, false},
        {TgaStorage::kBgra32, ImageFormat::RgbaFloat, false},
        {TgaStorage::kBgra32, 9, false},
    };
    for (const Case& c : cases) {
        TgaOptions options;
        options.storage = c.storage;
        Image* image = DecodeBytes(WriteTga(picture, options), c.format);
        EXPECT_EQ(image != nullptr, c.decodes) << "storage " << static_cast<int>(c.storage) << ", format " << c.format;
        if (image != nullptr) {
            EXPECT_EQ(image->format, c.format);
        }
        delete image;
    }
}

// A file of w x h pixels, header fields then patched by the case.
std::string SmallFile(TgaStorage storage, bool runLength, int width = 4, int height = 2) {
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    // Each pixel gets its own grey level, 0 to 7 at the default size, so neighbouring pixels never
    // repeat.
    for (int i = 0; i < width * height; ++i) picture.rgba.push_back(PackColor(i, i, i, 255));
    TgaOptions options;
    options.storage = storage;
    options.runLength = runLength;
    return WriteTga(picture, options);
}

std::string Patched(std::string bytes, size_t offset, uint8_t value) {
    // The string is passed by value, so the intact file used by the other cases stays unchanged.
    bytes[offset] = static_cast<char>(value);
    return bytes;
}

std::string Patched16(std::string bytes, size_t offset, uint16_t value) {
    // Header fields of 16 bits are stored low byte first.
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
    return bytes;
}

std::string HeaderOnly(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor) {
    ByteWriter out;
    out.U8(0), out.U8(0), out.U8(type);
    // Three bytes before, nine zeros for the colour map and origin fields, and six bytes after
    // make the 18-byte header.
    out.Zeros(9);
    out.U16(width), out.U16(height), out.U8(depth), out.U8(descriptor);
    return out.Data();
}

// Run-length grey 2 x 2 header followed by the given packets.
std::string RunLengthGrey(const std::string& packets) {
    // Descriptor 0x20 means top-left origin without alpha bits. In a packet's first byte the top
    // bit marks a run and the low seven bits hold the pixel count minus one, so 0x81 is a run of
    // two and 0x03 announces four raw pixels.
    return HeaderOnly(kTgaTypeRunLengthGrey, 2, 2, 8, 0x20) + packets;
}

// Damaged and hostile files: every one must give null without touching
// memory outside the given bytes (the sanitizer build checks that).
TEST(DecodeTga, MalformedFilesGiveNull) {
    const std::string good = SmallFile(TgaStorage::kBgra32, false);
    const std::string goodRle = SmallFile(TgaStorage::kGrey8, true);
    // Several rows sit just past a limit. An ID length of 5 needs 23 bytes of a 20-byte file.
    // 16384 x 4097 has both sides allowed but exceeds 16384 x 4096 pixels in total. Among the
    // packets for a 2 x 2 image, 0x81 and 0x82 claim 2 + 3 = 5 pixels where four exist, and a lone
    // 0x82 gives three, which is one too few.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no bytes", ""},
        {"17 bytes", good.substr(0, 17)},
        {"ID field past the end", Patched(good.substr(0, 20), tga::kIdLength, 5)},
        {"ID field longer than the file", Patched(good, tga::kIdLength, 255)},
        {"zero width", Patched16(good, tga::kWidth, 0)},
        {"zero height", Patched16(good, tga::kHeight, 0)},
        {"width above the cap", HeaderOnly(kTgaTypeColour, 16385, 1, 32, 0x28)},
        {"height above the cap", HeaderOnly(kTgaTypeColour, 1, 16385, 32, 0x28)},
        {"largest sides", HeaderOnly(kTgaTypeColour, 65535, 65535, 32, 0x28)},
        {"total above the cap", HeaderOnly(kTgaTypeColour, 16384, 4097, 32, 0x28)},
        {"colour map", Patched(good, tga::kColorMapType, 1)},
        {"16-bit colour", Patched(good, tga::kDepth, 16)},
        {"15-bit colour", Patched(good, tga::kDepth, 15)},
        {"8-bit colour", Patched(good, tga::kDepth, 8)},
        {"zero depth", Patched(good, tga::kDepth, 0)},
        {"255-bit depth", Patched(good, tga::kDepth, 255)},
        {"16-bit grey without alpha bits", HeaderOnly(kTgaTypeGrey, 1, 1, 16, 0x20) + "ab"},
        {"16-bit grey with 4 alpha bits", HeaderOnly(kTgaTypeGrey, 1, 1, 16, 0x24) + "ab"},
        {"8-bit grey with alpha bits", HeaderOnly(kTgaTypeGrey, 1, 1, 8, 0x28) + "a"},
        {"uncompressed data one byte short", good.substr(0, good.size() - 1)},
        {"uncompressed header only", good.substr(0, 18)},
        {"run-length header only", goodRle.substr(0, 18)},
        {"run-length data cut in a packet", goodRle.substr(0, goodRle.size() - 1)},
        {"last packet claims more pixels than remain", RunLengthGrey(std::string("\x81\x07\x82\x07", 4))},
        {"one packet claims 128 pixels", RunLengthGrey(std::string("\xFF\x07", 2))},
        {"run packet without its pixel", RunLengthGrey(std::string("\x82\x07\x80", 3))},
        {"raw packet past the end", RunLengthGrey(std::string("\x03\x01\x02", 3))},
        {"too few pixels", RunLengthGrey(std::string("\x82\x07", 2))},
        {"32-bit run-length cut inside a pixel", HeaderOnly(kTgaTypeRunLengthColour, 1, 1, 32, 0x28) + "\x80\x01\x02"},
    };
    for (const Case& c : cases) {
        // A heap copy of exactly the file's length, so any read past it is caught.
        std::vector<uint8_t> heap(c.bytes.begin(), c.bytes.end());
        // The empty case passes a null pointer together with length 0, so the decoder must look at
        // the length before it reads.
        Image* image = DecodeTga(heap.empty() ? nullptr : heap.data(), heap.size(), -1);
        EXPECT_EQ(image, nullptr) << c.name;
        delete image;
    }
    // The shapes above are damaged copies of files that do decode.
    Image* fine = DecodeBytes(good);
    EXPECT_NE(fine, nullptr);
    delete fine;
    fine = DecodeBytes(goodRle);
    EXPECT_NE(fine, nullptr);
    delete fine;
    fine = DecodeBytes(RunLengthGrey(std::string("\x81\x07\x81\x09", 4)));
    ASSERT_NE(fine, nullptr) << "two run packets of two pixels fill a 2 x 2 image";
    EXPECT_EQ(PixelOf(*fine, 1, 1), PackColor(9, 9, 9, 255));
    delete fine;
}

TEST(DecodeTga, SidesAtTheCapDecode) {
    std::string file = HeaderOnly(kTgaTypeRunLengthGrey, 16384, 1, 8, 0x20);
    // Each packet is a run of 128 pixels, and 128 of them fill the row of 16384 exactly.
    for (int i = 0; i < 128; ++i) file += std::string("\xFF\x05", 2);
    Image* image = DecodeBytes(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16384);
    // Reading the last pixel shows that the final packet was applied too.
    EXPECT_EQ(PixelOf(*image, 16383, 0), PackColor(5, 5, 5, 255));
    delete image;
}

TEST(ImageFlipForTgaOrigin, FlipsOnlyBottomUpOrigins) {
    // One grey byte per pixel and a width of one make pixels[0] the top row and pixels[1] the
    // bottom row.
    Image image(1, 2, ImageFormat::Grey, false);
    image.pixels[0] = 1;
    image.pixels[1] = 2;
    TgaHeader header;
    // Bit 5 is set here next to the alpha bits, so the rows already run from top to bottom.
    header.descriptor = 0x28;
    image.FlipForTgaOrigin(header);
    EXPECT_EQ(image.pixels[0], 1) << "top-left origin keeps the rows";
    header.descriptor = 0x18;  // bit 4 and the alpha bits do not matter
    image.FlipForTgaOrigin(header);
    // Bit 5 is clear in 0x18, so this second call swaps the two rows that the first call left
    // alone.
    EXPECT_EQ(image.pixels[0], 2);
}

TEST(EncodeTGA, OneColourImageIs82BytesOfRuns) {
    Image image(16, 16, ImageFormat::Rgba8, false);
    // The image has no alpha channel, so 0x44 must not reach the file. The depth is 24 and each
    // pixel takes three bytes.
    image.Fill(PackColor(0x11, 0x22, 0x33, 0x44));
    ByteWriter expected;
    expected.U8(0), expected.U8(0), expected.U8(10);  // run-length colour
    expected.Zeros(9);
    expected.U16(16), expected.U16(16), expected.U8(24), expected.U8(0x20);
    // 0x8F is a run of 16 pixels. A run ends with its row, so there are 16 packets of four bytes,
    // and 18 + 64 gives the 82 bytes.
    for (int row = 0; row < 16; ++row) expected.U8(0x8F), expected.U8(0x33), expected.U8(0x22), expected.U8(0x11);
    const std::string bytes = Encoded(image);
    EXPECT_EQ(bytes.size(), 82u);
    EXPECT_EQ(bytes, expected.Data());
}

TEST(EncodeTGA, SmallImagesAreUncompressed) {
    // Half of 16 pixel bytes cannot even hold the header.
    Image image(2, 2, ImageFormat::Rgba8, true);
    image.Fill(PackColor(1, 2, 3, 4));
    ByteWriter expected;
    expected.U8(0), expected.U8(0), expected.U8(2);
    expected.Zeros(9);
    expected.U16(2), expected.U16(2), expected.U8(32), expected.U8(0x28);
    // With alpha, a pixel is stored as blue, green, red, alpha, so (1, 2, 3, 4) becomes 3, 2, 1,
    // 4.
    for (int i = 0; i < 4; ++i) expected.U8(3), expected.U8(2), expected.U8(1), expected.U8(4);
    EXPECT_EQ(Encoded(image), expected.Data());

    Image grey(3, 1, ImageFormat::Grey, false);
    grey.pixels[0] = 7, grey.pixels[1] = 8, grey.pixels[2] = 9;
    ByteWriter greyFile;
    greyFile.U8(0), greyFile.U8(0), greyFile.U8(3);
    greyFile.Zeros(9);
    greyFile.U16(3), greyFile.U16(1), greyFile.U8(8), greyFile.U8(0x20);
    // Grey pixels go out as they are, one byte each, after a header of type 3 with depth 8.
    greyFile.U8(7), greyFile.U8(8), greyFile.U8(9);
    EXPECT_EQ(Encoded(grey), greyFile.Data());
}

std::string RunLengthHeader(uint8_t type, int width, int height, uint8_t depth, uint8_t descriptor) {
    // Lays out the same 18 bytes as HeaderOnly, but takes the sides as int and narrows them
    // itself.
    ByteWriter out;
    out.U8(0), out.U8(0), out.U8(type);
    out.Zeros(9);
    out.U16(static_cast<uint16_t>(width)), out.U16(static_cast<uint16_t>(height)), out.U8(depth), out.U8(descriptor);
    return out.Data();
}

TEST(EncodeTGA, RunsMustBeLongerThanEightBytesOfPixels) {
    // RGBA8: a run needs 3 pixels, so a pair goes out raw.
    const uint32_t a = PackColor(1, 1, 1, 1), b = PackColor(2, 2, 2, 2), c = PackColor(3, 3, 3, 3),
                   d = PackColor(4, 4, 4, 4);
    Image colour(32, 4, ImageFormat::Rgba8, true);
    for (int y = 0; y < 4; ++y) {
        // Each row holds 2, 3, 1 and 26 pixels of the four colours, which puts one group just
        // below the run limit and one just above it.
        for (int x = 0; x < 32; ++x) colour.SetPixel(x, y, x < 2 ? a : x < 5 ? b : x == 5 ? c : d);
    }
    ByteWriter colourFile;
    colourFile.Bytes(RunLengthHeader(10, 32, 4, 32, 0x28));
    // Two pixels are 8 bytes and stay raw behind 0x01, while three are 12 bytes and become the run
    // 0x82. The single pixel is raw behind 0x00, and 0x99 is a run of 0x19 + 1 = 26.
    for (int y = 0; y < 4; ++y) {
        colourFile.U8(0x01), colourFile.U32(a), colourFile.U32(a);  // grey-valued pixels read the same as BGRA
        colourFile.U8(0x82), colourFile.U32(b);
        colourFile.U8(0x00), colourFile.U32(c);
        colourFile.U8(0x99), colourFile.U32(d);
    }
    EXPECT_EQ(Encoded(colour), colourFile.Data());

    // Grey: eight equal pixels are not a run, nine are.
    Image grey(64, 2, ImageFormat::Grey, false);
    // A row holds 8, 9 and 47 equal pixels. At one byte per pixel, the limit of eight bytes falls
    // between the first two groups.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x)
            grey.SetPixel(x, y,
                          x < 8    ? PackColor(10, 10, 10, 0)
                          : x < 17 ? PackColor(20, 20, 20, 0)
                                   : PackColor(30, 30, 30, 0));
    ByteWriter greyFile;
    greyFile.Bytes(RunLengthHeader(11, 64, 2, 8, 0x20));
    // 0x07 announces eight raw pixels, 0x88 a run of nine and 0xAE a run of 0x2E + 1 = 47.
    for (int y = 0; y < 2; ++y) {
        greyFile.U8(0x07);
        for (int i = 0; i < 8; ++i) greyFile.U8(10);
        greyFile.U8(0x88), greyFile.U8(20);
        greyFile.U8(0xAE), greyFile.U8(30);
    }
    EXPECT_EQ(Encoded(grey), greyFile.Data());
}

TEST(EncodeTGA, PacketsHoldAtMost128PixelsAndStayInTheirRow) {
    Image grey(200, 4, ImageFormat::Grey, false);
    // The first row counts from 0 to 199 without a repeat, so it can only go out as raw packets.
    for (int x = 0; x < 200; ++x) grey.pixels[x] = static_cast<uint8_t>(x);
    // These 600 equal pixels lie next to each other in memory, yet a run must still stop at the
    // end of each row.
    for (int i = 200; i < 800; ++i) grey.pixels[i] = 250;
    ByteWriter expected;
    expected.Bytes(RunLengthHeader(11, 200, 4, 8, 0x20));
    expected.U8(0x7F);
    for (int x = 0; x < 128; ++x) expected.U8(static_cast<uint8_t>(x));
    // 0x7F covered the first 128 pixels, so 0x47 announces the 72 left in the row.
    expected.U8(0x47);
    for (int x = 128; x < 200; ++x) expected.U8(static_cast<uint8_t>(x));
    // Each equal row splits the same way, into a run of 128 (0xFF) and a run of 72 (0xC7).
    for (int row = 1; row < 4; ++row) expected.U8(0xFF), expected.U8(250), expected.U8(0xC7), expected.U8(250);
    EXPECT_EQ(Encoded(grey), expected.Data());
}

TEST(EncodeTGA, FallsBackToUncompressed) {
    // Distinct pixels: too few repeats to try run-length data.
    Image distinct(16, 16, ImageFormat::Grey, false);
    for (int i = 0; i < 256; ++i) distinct.pixels[i] = static_cast<uint8_t>(i);
    std::string bytes = Encoded(distinct);
    // The header and one byte per pixel show that the data went out uncompressed.
    ASSERT_EQ(bytes.size(), 18u + 256u);
    EXPECT_EQ(bytes[tga::kImageType], 3);

    // Pairs repeat half the time, but pairs go out raw and overflow the budget.
    Image pairs(16, 16, ImageFormat::Rgba8, true);
    // Halving the index gives 128 colours, each used for two neighbouring pixels of the same row.
    for (int i = 0; i < 256; ++i) pairs.SetPixel(i % 16, i / 16, PackColor(i / 2, 0, 0, 255));
    bytes = Encoded(pairs);
    // Raw packets would take 16 rows of 1 + 64 bytes, or 1040 bytes, which is more than the 1024
    // bytes of plain pixels.
    ASSERT_EQ(bytes.size(), 18u + 1024u);
    EXPECT_EQ(bytes[tga::kImageType], 2);
}

TEST(EncodeTGA, DecodesBackToTheSamePixels) {
    struct Case {
        int32_t format;
        bool hasAlpha;
        bool oneColour;  // run-length when set
    } cases[] = {
        {ImageFormat::Rgba8, true, false}, {ImageFormat::Rgba8, true, true},  {ImageFormat::Rgba8, false, false},
        {ImageFormat::Rgba8, false, true}, {ImageFormat::Grey, false, false}, {ImageFormat::Grey, false, true},
        {ImageFormat::Grey, true, false},  {ImageFormat::Grey, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + (c.hasAlpha ? " with alpha" : "") +
                     (c.oneColour ? ", one colour" : ""));
        Image image(20, 10, c.format, c.hasAlpha);
        // The varied picture changes red at each step along a row, so it offers no runs. Its
        // largest channel value is 19 x 12 = 228, so nothing overflows a byte.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                image.SetPixel(x, y, c.oneColour ? PackColor(9, 9, 9, 99) : PackColor(x * 12, y * 25, x + y, 100 + x));
        const std::string bytes = Encoded(image);
        // The run-length types here are 10 and 11 and the uncompressed ones 2 and 3, so 8
        // separates them.
        EXPECT_EQ(bytes[tga::kImageType] >= 8, c.oneColour) << "run-length exactly when it pays";
        Image* back = DecodeBytes(bytes);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->format, c.format);
        EXPECT_EQ(back->hasAlpha, image.hasAlpha);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                // The expected colour is read back from the source image rather than taken from
                // the loop above, because a grey image does not keep all four channels it was
                // given.
                uint32_t want = PixelOf(image, x, y);
                // The source may still hold an alpha value such as 99 although it is marked as
                // having none. The file drops it, so the decoder reports 255.
                if (!c.hasAlpha) want |= 0xFF000000u;  // no alpha in the file: opaque
                ASSERT_EQ(PixelOf(*back, x, y), want) << "pixel " << x << "," << y;
            }
        }
        delete back;
    }
}

TEST(EncodeTGA, RawFormatsKeepTheirBytes) {
    // Not standard TGA: the depth field is 8 x the pixel size and the bytes are raw.
    Image packed(2, 1, ImageFormat::Rgb565, false);
    // Channels are given at the packed width, so 31 is full red in five bits. It is stored as
    // 0xF800, low byte first.
    packed.SetPixel(0, 0, PackColor(31, 0, 0, 0));
    packed.SetPixel(1, 0, PackColor(0, 0, 31, 0));
    const std::string bytes = Encoded(packed);
    // Two pixels of two bytes follow the 18-byte header.
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[tga::kDepth]), 16);
    // The explicit length is needed because the expected bytes begin with a zero, which would
    // otherwise end the string at once.
    EXPECT_EQ(bytes.substr(18), std::string("\x00\xF8\x1F\x00", 4));
    Image* back = DecodeBytes(bytes);
    EXPECT_EQ(back, nullptr) << "the reader does not accept 16-bit colour";
    delete back;
}

}  // namespace
