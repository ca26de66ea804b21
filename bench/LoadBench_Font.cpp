// Reading the default font "Fonts/populaire.qzfnt" of the demo data as its
// loader does before the GL upload: the size, page and glyph tables built
// and each page's embedded texture checked (TGA-stored levels decoded).
// Against a copy of the same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchDir.h"
#include "bench/support/PairedTiming.h"
#include "engine/core/Image.h"
#include "engine/render/TextureFile.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/text/FontFileReader.h"
#include "engine/text/FontFormat.h"
#include "engine/text/FontResource.h"

namespace {

// Walks the level table as a texture load would. A raw level is only located, since its bytes need
// no decoding, while a level in other storage is decoded as TGA and the image dropped at once.
void CheckPageTexture(const FontTextureBlock& block) {
    TextureFileHeader header;
    ReadTextureFileHeader(block.data, block.size, "bench.qzfnt", header);
    for (int i = 0; i < header.levelCount; ++i) {
        TextureFileLevel level = GetTextureFileLevel(block.data, header, i);
        if (header.storage != kTextureStorageRaw) {
            Image* decoded = Image::Decode(level.data, level.size, ImageFileType::Tga);
            // A level that fails to decode ends the run, as a round that skipped the work would
            // give a time that is too short.
            if (decoded == nullptr) std::abort();
            delete decoded;
        }
        // For raw storage nothing else uses the level, so without this the compiler could drop the
        // lookup being timed.
        benchmark::DoNotOptimize(level.data);
    }
}

void BM_LoadFont(benchmark::State& state) {
    const std::string file = ReadBenchFile(MakeDemoDataDir() + "/Fonts/populaire.qzfnt");
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<uint8_t> copy(file.size());
    // Set up once outside the rounds, so its cost stays out of the timed load. Each round releases
    // its own font, and the database is cleared after the last one.
    ResourceManager::GetDatabase().Init(64);
    PairedTiming timing;
    int sizes = 0;
    int pages = 0;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                // Declared before the font, so the id's scope ends after the font's release at the
                // close of the lambda.
                ScopedResourceId scope("bench.qzfnt", kFontResourceType, kScopedResourceIdTransient);
                auto* font = new FontResource(scope.Get());
                DynArray<FontTextureBlock> blocks;
                if (!ReadFontData(*font, data, file.size(), blocks).Ok()) std::abort();
                for (const FontTextureBlock& block : blocks) CheckPageTexture(block);
                // The counts are read before Release, after which the font may no longer be used.
                // The last round's values become the counters.
                sizes = font->fontSizes.Num();
                pages = font->pages.Num();
                font->Release();
            },
            [&] {
                std::memcpy(copy.data(), data, file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["sizes"] = sizes;
    state.counters["pages"] = pages;
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

// One pass of the loop runs both the load and the copy, so the library's own clock would count the
// two together; manual time takes its place.
BENCHMARK(BM_LoadFont)->UseManualTime()->Unit(benchmark::kMicrosecond);
