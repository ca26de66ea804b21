// "qztex" texture files: the header, level table and sub-image records are
// read and checked as the texture loader does; then every level is decoded
// the way a device without S3TC sees it (DXT blocks, TGA images) and the
// sub-images are searched. The GL upload is left out.

#include <cstring>
#include <vector>

#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/render/TextureDecodeDXT.h"
#include "engine/render/TextureFile.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoTextures.h"

namespace {

// Takes arbitrary bytes through the header check, the decoding of each level and the sub-image
// lookup. A header refused with a fatal error ends the input, because the level count, sides,
// storage and sub-image count that steer the later steps all come from it. Seeds builds its files
// with the texture writer, so that raw, TGA and DXT levels are reached from the start.
void Feed(const uint8_t* data, size_t size) {
    TextureFileHeader header;
    if (!RunCatchingFatal([&] { ReadTextureFileHeader(data, size, "fuzz.qztex", header); })) return;
    for (int i = 0; i < header.levelCount; ++i) {
        TextureFileLevel level = GetTextureFileLevel(data, header, i);
        int w = TextureLevelSide(header.width, i);
        int h = TextureLevelSide(header.height, i);
        if (header.storage != kTextureStorageRaw) {
            // Only the decoding matters, so the image is dropped at once; deleting null is
            // harmless, so a failed decode needs no test.
            delete Image::Decode(level.data, level.size, ImageFileType::Tga);
        } else if (IsS3TCFormat(header.format)) {
            // Four bytes for each pixel, so an 8 by 4 level takes 128. The cast comes first so
            // that the product is worked out in size_t and not in int.
            std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
            DecodeDXTLevel(level.data, header.format, w, h, rgba.data(), w, h);
        }
    }
    std::vector<TextureSubImage> records(static_cast<size_t>(header.subImageCount));
    for (int i = 0; i < header.subImageCount; ++i) ReadTextureSubImage(data, header, i, records[i]);
    for (const TextureSubImage& record : records) {
        // The name in a record may fill its field with no terminator, so the copy has one byte
        // more to hold it.
        char name[kTextureSubImageNameSize + 1];
        std::memcpy(name, record.name, kTextureSubImageNameSize);
        name[kTextureSubImageNameSize] = '\0';
        // A lone record must be found under its own name. With several records a miss is not
        // reported.
        if (FindTextureSubImage(records.data(), header.subImageCount, name) < 0 && header.subImageCount == 1)
            FuzzFinding();
    }
}

void AddSeed(std::vector<FuzzSeed>& seeds, const char* name, const TextureFileDef& def) {
    std::string bytes;
    std::string error;
    if (BuildTextureFile(def, &bytes, &error)) seeds.push_back({name, bytes});
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    AddSeed(seeds, "demo-null", DemoNullTexture());
    AddSeed(seeds, "demo-invalid", DemoInvalidTexture());
    Image picture(8, 4, ImageFormat::Rgba8, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, PackColor(x * 30, y * 60, 200, 255 - x));

    TextureFileDef raw;
    raw.width = 8;
    raw.height = 4;
    raw.levels.push_back(RawLevel(picture));
    raw.subImages = {{"Left", 0, 0, 4, 4}, {"right", 4, 0, 4, 4}};
    AddSeed(seeds, "raw-rgba-subimages", raw);

    // Copies raw for its 8 by 4 size, then replaces the storage, the levels and the sub-images.
    TextureFileDef tga = raw;
    tga.storage = 2;
    tga.subImages.clear();
    tga.levels = {EncodeTgaLevel(picture)};
    Image half(4, 2, ImageFormat::Rgba8, true);
    half.Fill(PackColor(10, 20, 30, 40));
    tga.levels.push_back(EncodeTgaLevel(half));
    AddSeed(seeds, "tga-two-levels", tga);

    TextureFileDef dxt1;
    dxt1.format = 11;
    dxt1.width = 8;
    dxt1.height = 4;
    // Level 0 is 8 by 4, hence two blocks; level 1 is 4 by 2 and still takes a whole block. In
    // DXT1 a first colour greater than the second selects four colours, otherwise three and a
    // transparent one, so the swapped pair covers both modes.
    dxt1.levels = {Dxt1Block(0xF800, 0x001F, 0xE4E4E4E4) + Dxt1Block(0x001F, 0xF800, 0x1B1B1B1B),
                   Dxt1Block(0x07E0, 0x07E0, 0)};
    AddSeed(seeds, "dxt1-mips", dxt1);

    TextureFileDef dxt3 = dxt1;
    dxt3.format = 12;
    dxt3.width = 4;
    // DXT3 stores four bits of alpha for each pixel, so this value gives the 16 pixels the alphas
    // 0 to 15 in order.
    dxt3.levels = {Dxt3Block(0xFEDCBA9876543210ull, 0xFFFF, 0, 0x55AA55AA)};
    AddSeed(seeds, "dxt3", dxt3);

    TextureFileDef dxt5 = dxt3;
    dxt5.format = 13 | 0x80;
    // With 255 above 0 the block uses eight alpha steps. The three-bit indices run from 0 to 7
    // twice, so each step is used.
    dxt5.levels = {Dxt5Block(255, 0, 0xFAC688FAC688ull, 0x1234, 0x4321, 0x0F0F0F0F)};
    AddSeed(seeds, "dxt5-srgb", dxt5);
}

}  // namespace

ZINTARO_FUZZ_TARGET("qztex_fuzz", Feed, Seeds);
