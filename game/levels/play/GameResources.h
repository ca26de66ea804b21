#pragma once
// The game's own resource types, the extra-content package, the two tile
// libraries every level uses and the four resource pools. Main thread only.

class TileLibrary;

// At game start-up, after the game beat clock: registers types 100
// "tilelib", 101 "challenge" and 4 "mus" in this order, adds the package
// "dlc1" (the directory of that name in the data directory; none is fine),
// loads "Gameplay/Tiles/tileLibrary.tilelib" and
// "Gameplay/RetroTiles/retroTileLibrary.tilelib" and creates the pools
// (GameResourcePools.h). A second "dlc1" package is fatal in the resource
// manager. The package stays until the resource manager shuts down.
void RegisterGameResourceTypes();
// At shutdown: deletes the pools, releases the retro then the main tile
// library, and unregisters types 4, 101 and 100 in this order.
void ReleaseGameResources();

// The two libraries between the two calls above; null otherwise.
TileLibrary* GetTileLibrary();
TileLibrary* GetRetroTileLibrary();
