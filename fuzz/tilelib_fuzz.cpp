// Tile libraries ("tilelib"): the library's load, as the resource manager
// runs it. A file the check passes must load, every other must end in a
// clean fatal error before anything is built; a loaded library must hold
// every tile of the file once, in one of its two lists, each kept rail of
// two points or more, with every record inside the library's arrays.

#include <vector>

#include "authoring/TileLibraryWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "game/levels/TileLibrary.h"
#include "tools/mkdata/DemoTiles.h"

namespace {

void CheckLoaded(const TileLibrary& library, const uint8_t* data) {
    int32_t count = ReadLEI32(data + kTileLibraryTileCountAt);
    int32_t tiles = count > 0 ? count : 0;
    if (library.GetTileList().Num() + library.GetRailList().Num() != tiles) FuzzFinding();
    for (const DynArray<LibraryTile*>* list : {&library.GetTileList(), &library.GetRailList()}) {
        for (const LibraryTile* tile : *list) {
            if (tile->boxCount < 0 || tile->railCount < 0) FuzzFinding();
            // Reads every record: the sanitizers see any that lies outside.
            float sum = tile->pair.x;
            for (int b = 0; b < tile->boxCount; ++b) sum += tile->GetBox(b).halfWidth;
            for (int r = 0; r < tile->railCount; ++r) {
                if (tile->GetRail(r).pointCount < 2) FuzzFinding();
                for (int p = 0; p < tile->GetRail(r).pointCount; ++p) sum += tile->GetRailPoint(r, p).tangentY;
            }
            if (list == &library.GetRailList() && tile->boxCount != 0) FuzzFinding();
            (void)sum;
        }
    }
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    std::vector<uint8_t> copy(data, data + size);
    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.tilelib", kTileLibraryResourceType, kScopedResourceIdTransient);
    TileLibrary* library = new TileLibrary(scope.Get());
    bool loaded = RunCatchingFatal([&] { library->Load(buffer); });
    if (loaded != CheckTileLibrary(copy.data(), copy.size()).Ok() || loaded != (library->loaded != 0)) FuzzFinding();
    if (loaded) CheckLoaded(*library, copy.data());
    library->Release();
    buffer->Release();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    seeds.push_back({"demo", BuildTileLibraryFile(DemoTileLibrary())});
    seeds.push_back({"empty", BuildTileLibraryFile(TileLibraryDef())});

    TileLibraryDef mixed;
    TileDef boxesAndRails;
    boxesAndRails.boxes = {TileBoxDef{1, 2, 3, 4}, TileBoxDef{-1, -2, 0.5f, 0.5f}};
    TileRailDef curve;
    for (int i = 0; i < 4; ++i)
        curve.points.push_back(TileRailPointDef{static_cast<float>(i), static_cast<float>(i % 2), 1.0f, 0.5f});
    TileRailDef single;
    single.points.push_back(TileRailPointDef{});
    boxesAndRails.rails = {curve, single, TileRailDef()};
    TileDef railOnly;
    railOnly.rails = {curve, curve};
    mixed.tiles = {boxesAndRails, railOnly, TileDef(), boxesAndRails};
    seeds.push_back({"mixed", BuildTileLibraryFile(mixed)});
}

}  // namespace

ZINTARO_FUZZ_TARGET("tilelib_fuzz", Feed, Seeds);
