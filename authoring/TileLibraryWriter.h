#pragma once
// Writes tile libraries ("tilelib", version 5; game/levels/TileLibraryFormat.h):
// the header, the tile table, then per tile its box table, its rail table
// and each rail's point table, one after the other. Counts of no records
// get the offset where their table would have stood.

#include <cstdint>
#include <string>
#include <vector>

struct TileBoxDef {
    float centreX = 0.0f;  // tile frame, world units
    float centreY = 0.0f;
    float halfWidth = 0.5f;
    float halfHeight = 0.5f;
};

struct TileRailPointDef {
    float x = 0.0f;  // tile frame
    float y = 0.0f;
    float tangentX = 1.0f;
    float tangentY = 0.0f;
};

struct TileRailDef {
    std::vector<TileRailPointDef> points;
};

struct TileDef {
    int32_t first = 0;  // the record's pair; nothing in the game reads it
    int32_t second = 0;
    std::vector<TileBoxDef> boxes;
    std::vector<TileRailDef> rails;
};

struct TileLibraryDef {
    uint32_t version = 5;
    std::vector<TileDef> tiles;
};

// The file's bytes.
std::string BuildTileLibraryFile(const TileLibraryDef& library);
// Builds and writes the file at path; false with a reason in *error.
bool WriteTileLibraryFile(const std::string& path, const TileLibraryDef& library, std::string* error);
