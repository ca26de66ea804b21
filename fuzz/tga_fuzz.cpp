// TGA images: the bytes are decoded in the file's own format and in both
// formats a caller may ask for; whatever decodes is written and read back.

#include "authoring/TgaWriter.h"
#include "engine/core/Image.h"
#include "engine/platform/os/DataBuffer.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Feed(const uint8_t* data, size_t size) {
    const int32_t formats[] = {-1, ImageFormat::Rgba8, ImageFormat::Grey};
    for (int32_t format : formats) {
        Image* image = DecodeTga(data, size, format);
        if (image == nullptr) continue;
        DataBuffer* encoded = image->EncodeTGA();
        if (encoded != nullptr) {
            Image* again = DecodeTga(encoded->data, encoded->used, image->format);
            if (again == nullptr || again->width != image->width || again->height != image->height ||
                again->PixelDataSize() != image->PixelDataSize())
                FuzzFinding();
            delete again;
            encoded->Release();
        }
        delete image;
    }
}

TgaPicture Picture(int width, int height) {
    TgaPicture picture;
    picture.width = width;
    picture.height = height;
    // Runs of equal pixels and single ones, so both packet kinds appear.
    for (int i = 0; i < width * height; ++i)
        picture.rgba.push_back(i % 5 < 3 ? 0x80FF2010u : PackColor(i * 40, 255 - i * 7, i, 200 + i));
    return picture;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    const struct {
        const char* name;
        TgaStorage storage;
    } storages[] = {
        {"bgr24", TgaStorage::kBgr24},
        {"bgra32", TgaStorage::kBgra32},
        {"grey8", TgaStorage::kGrey8},
        {"greyalpha16", TgaStorage::kGreyAlpha16},
    };
    const TgaPicture picture = Picture(7, 3);
    for (const auto& storage : storages) {
        for (int runLength = 0; runLength < 2; ++runLength) {
            TgaOptions options;
            options.storage = storage.storage;
            options.runLength = runLength != 0;
            options.bottomUp = runLength == 0;
            options.id = runLength != 0 ? "zintaro" : "";
            seeds.push_back(
                {std::string(storage.name) + (runLength != 0 ? "-rle" : "-raw"), WriteTga(picture, options)});
        }
    }
    // The engine's own writer, run-length encoded for a flat picture.
    Image* flat = Image::Create(16, 4, ImageFormat::Rgba8, true);
    flat->Fill(0xFF336699u);
    DataBuffer* encoded = flat->EncodeTGA();
    seeds.push_back({"engine-rle", std::string(reinterpret_cast<const char*>(encoded->data), encoded->used)});
    encoded->Release();
    delete flat;
}

}  // namespace

ZINTARO_FUZZ_TARGET("tga_fuzz", Feed, Seeds);
