// A tile library of 4,000 tiles (two boxes and one rail of four points
// each, with a rail-only tile every eighth) loaded as the game loads one:
// the whole file checked, then every record copied field by field into the
// library's arrays. Against a copy of the same bytes.

#include <cstring>
#include <string>
#include <vector>

#include "authoring/TileLibraryWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/levels/TileLibrary.h"

namespace {

constexpr int kTiles = 4000;

std::string BuildBenchLibrary() {
    TileLibraryDef library;
    for (int i = 0; i < kTiles; ++i) {
        TileDef tile;
        tile.first = i;
        if (i % 8 != 7) {
            tile.boxes.push_back(TileBoxDef{8.0f, -0.5f, 8.0f, 0.5f});
            tile.boxes.push_back(TileBoxDef{2.0f, 1.0f, 1.0f, 1.0f});
        }
        TileRailDef rail;
        for (int p = 0; p < 4; ++p)
            rail.points.push_back(TileRailPointDef{4.0f * static_cast<float>(p), 3.0f, 4.0f, 0.0f});
        tile.rails.push_back(rail);
        library.tiles.push_back(tile);
    }
    return BuildTileLibraryFile(library);
}

void BM_LoadTileLibrary(benchmark::State& state) {
    const std::string file = BuildBenchLibrary();
    std::vector<uint8_t> copy(file.size());
    ResourceManager::GetDatabase().Init(64);
    PairedTiming timing;
    int tiles = 0;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                ScopedResourceId scope("bench.tilelib", kTileLibraryResourceType, kScopedResourceIdTransient);
                TileLibrary* library = new TileLibrary(scope.Get());
                DataBuffer* buffer =
                    DataBuffer::Wrap(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
                library->Load(buffer);
                buffer->Release();
                tiles = library->GetTileList().Num() + library->GetRailList().Num();
                library->Release();
            },
            [&] {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["tiles"] = tiles;
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

BENCHMARK(BM_LoadTileLibrary)->UseManualTime()->Unit(benchmark::kMicrosecond);
