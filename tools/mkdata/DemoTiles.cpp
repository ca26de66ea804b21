/*
 * Builds a two-tile demo library and writes it beside an empty retro library.
 */
#include "tools/mkdata/DemoTiles.h"

#include <filesystem>
#include <system_error>

namespace {

bool MakeDirectory(const std::string& dir, std::string* error) {
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (!created) return true;
    *error = "cannot create " + dir;
    return false;
}

}  // namespace

TileLibraryDef DemoTileLibrary() {
    TileLibraryDef library;
    TileDef ground;
    // Centre, then half sizes: x 8 ± 8 gives 0 to 16, y -0.5 ± 0.5 gives -1 to 0.
    ground.boxes.push_back(TileBoxDef{8.0f, -0.5f, 8.0f, 0.5f});
    // Order counts: the ground is tile 1 because it is added first.
    library.tiles.push_back(ground);

    TileDef rail;
    TileRailDef straight;
    straight.points.push_back(TileRailPointDef{0.0f, 3.0f, 8.0f, 0.0f});
    straight.points.push_back(TileRailPointDef{8.0f, 3.0f, 8.0f, 0.0f});
    rail.rails.push_back(straight);
    library.tiles.push_back(rail);
    return library;
}

bool WriteDemoTiles(const std::string& outDir, std::string* error) {
    const std::string tiles = outDir + "/Gameplay/Tiles";
    const std::string retro = outDir + "/Gameplay/RetroTiles";
    // Both directories must exist before either file is written.
    if (!MakeDirectory(tiles, error) || !MakeDirectory(retro, error)) return false;
    if (!WriteTileLibraryFile(tiles + "/tileLibrary.tilelib", DemoTileLibrary(), error)) return false;
    // A library without tiles still gets its file.
    return WriteTileLibraryFile(retro + "/retroTileLibrary.tilelib", TileLibraryDef(), error);
}
