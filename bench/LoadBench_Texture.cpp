// Reading "qztex" files as the texture loader does before its GL upload:
// the header, level table and sub-image records checked, and TGA-stored
// levels decoded. Raw levels go to GL as they lie in the file, so their
// parse is the checks alone. Each against a copy of the same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/TextureFileWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/core/Image.h"
#include "engine/render/TextureFile.h"

namespace {

constexpr int kSide = 512;
constexpr int kSubImages = 64;

void Paint(Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.SetPixel(x, y, PackColor(x * 7, y * 3, (x ^ y) & 255, 255 - (x & 127)));
}

// 512 x 512 RGBA with its full mipmap chain, stored raw (1) or as TGA (2).
std::string BuildTexture(int storage) {
    TextureFileDef def;
    def.format = 1;
    def.storage = storage;
    def.width = kSide;
    def.height = kSide;
    for (int side = kSide; side >= 1; side /= 2) {
        Image level(side, side, ImageFormat::Rgba8, true);
        Paint(level);
        def.levels.push_back(storage == kTextureStorageRaw ? RawLevel(level) : EncodeTgaLevel(level));
    }
    for (int i = 0; i < kSubImages; ++i)
        def.subImages.push_back({"sprite" + std::to_string(i), (i % 8) * 64, (i / 8) * 64, 64, 64});
    std::string bytes;
    std::string error;
    if (!BuildTextureFile(def, &bytes, &error)) std::abort();
    return bytes;
}

void ParseTexture(const uint8_t* data, size_t size) {
    TextureFileHeader header;
    ReadTextureFileHeader(data, size, "bench.qztex", header);
    for (int i = 0; i < header.levelCount; ++i) {
        TextureFileLevel level = GetTextureFileLevel(data, header, i);
        if (header.storage != kTextureStorageRaw) {
            Image* decoded = Image::Decode(level.data, level.size, ImageFileType::Tga);
            if (decoded == nullptr) std::abort();
            delete decoded;
        }
        benchmark::DoNotOptimize(level.data);
    }
    TextureSubImage records[kSubImages];
    for (int i = 0; i < header.subImageCount && i < kSubImages; ++i) ReadTextureSubImage(data, header, i, records[i]);
    benchmark::DoNotOptimize(records);
}

// Argument: storage code.
void BM_LoadTexture(benchmark::State& state) {
    const std::string file = BuildTexture(static_cast<int>(state.range(0)));
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<uint8_t> copy(file.size());
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { ParseTexture(data, file.size()); },
            [&] {
                std::memcpy(copy.data(), data, file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
}

}  // namespace

// Raw levels: the copy takes a hundred times the checks, and the run's length
// goes by the engine's time alone, so the rounds are fixed.
BENCHMARK(BM_LoadTexture)
    ->ArgName("storage")
    ->Arg(kTextureStorageRaw)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadTexture)
    ->ArgName("storage")
    ->Arg(kTextureStorageImage)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
