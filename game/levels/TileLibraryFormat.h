#pragma once
// The tile library file ("tilelib", version 5): field offsets and record
// sizes shared by the reader and the writer. All fields are little-endian;
// every offset counts from the first byte of the file. Tables are runs of
// consecutive records.
//
// Header, 20 bytes: u32 not read, u32 version, u32 not read, u32 offset of
// the tile table, i32 number of tiles (0 or less: none).
// Tile, 24 bytes: i32 first and second value of the tile's pair, u32 box
// table offset, u32 box count, u32 rail table offset, u32 rail count.
// Box, 16 bytes: f32 centre x, centre y, half width, half height.
// Rail, 8 bytes: u32 point count, u32 point table offset.
// Point, 16 bytes: f32 x, y, tangent x, tangent y.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kTileLibraryResourceType = 100;
constexpr uint32_t kTileLibraryVersion = 5;

constexpr size_t kTileLibraryHeaderSize = 20;
constexpr size_t kTileLibraryVersionAt = 4;
constexpr size_t kTileLibraryTilesAt = 12;
constexpr size_t kTileLibraryTileCountAt = 16;

constexpr size_t kTileRecordSize = 24;
constexpr size_t kTilePairFirstAt = 0;
constexpr size_t kTilePairSecondAt = 4;
constexpr size_t kTileBoxesAt = 8;
constexpr size_t kTileBoxCountAt = 12;
constexpr size_t kTileRailsAt = 16;
constexpr size_t kTileRailCountAt = 20;

constexpr size_t kTileBoxRecordSize = 16;
constexpr size_t kTileRailRecordSize = 8;
constexpr size_t kTileRailPointCountAt = 0;
constexpr size_t kTileRailPointsAt = 4;
constexpr size_t kTileRailPointRecordSize = 16;
