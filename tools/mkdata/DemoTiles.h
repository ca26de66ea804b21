#pragma once
// The demo tile libraries: "Gameplay/Tiles/tileLibrary.tilelib" with tile 1
// a flat ground box 16 units wide (its top at y 0, from x 0 to 16) and one
// rail-only tile (a straight rail 3 units up, 8 long), and an empty
// "Gameplay/RetroTiles/retroTileLibrary.tilelib".

#include <string>

#include "authoring/TileLibraryWriter.h"

TileLibraryDef DemoTileLibrary();

// Writes both below outDir; false with a reason in *error.
bool WriteDemoTiles(const std::string& outDir, std::string* error);
