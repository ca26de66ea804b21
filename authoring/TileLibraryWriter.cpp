/*
 * Serializes a tile library in two passes over the tiles and saves the result. The first pass
 * writes the fixed-size tile records with their counts and reserves the offsets; the second
 * appends each tile's tables and patches those offsets with the position reached.
 */
#include "authoring/TileLibraryWriter.h"

#include "authoring/ByteWriter.h"
#include "game/levels/TileLibraryFormat.h"

std::string BuildTileLibraryFile(const TileLibraryDef& library) {
    ByteWriter out;
    out.U32(0);
    out.U32(library.version);
    out.U32(0);
    out.U32(static_cast<uint32_t>(kTileLibraryHeaderSize));
    out.I32(static_cast<int32_t>(library.tiles.size()));

    struct TileFields {
        size_t boxesAt, railsAt;
    };
    // Kept in tile order, so the second pass finds a tile's reserved offsets by the same index.
    std::vector<TileFields> fields;
    for (const TileDef& tile : library.tiles) {
        out.I32(tile.first);
        out.I32(tile.second);
        TileFields at;
        at.boxesAt = out.ReserveU32();
        out.U32(static_cast<uint32_t>(tile.boxes.size()));
        at.railsAt = out.ReserveU32();
        out.U32(static_cast<uint32_t>(tile.rails.size()));
        fields.push_back(at);
    }

    for (size_t t = 0; t < library.tiles.size(); ++t) {
        const TileDef& tile = library.tiles[t];
        // Tile records take 24 bytes after the 20-byte header, so with two tiles the first box
        // table is at 68. One box of 16 bytes then puts the rail table at 84.
        out.PatchU32(fields[t].boxesAt, static_cast<uint32_t>(out.Position()));
        for (const TileBoxDef& box : tile.boxes) {
            out.F32(box.centreX);
            out.F32(box.centreY);
            out.F32(box.halfWidth);
            out.F32(box.halfHeight);
        }
        out.PatchU32(fields[t].railsAt, static_cast<uint32_t>(out.Position()));
        std::vector<size_t> pointsAt;
        for (const TileRailDef& rail : tile.rails) {
            // A rail record holds its count before its offset, the reverse of the tile record. All
            // of a tile's rail records go out before any points, which keeps the rail table
            // contiguous.
            out.U32(static_cast<uint32_t>(rail.points.size()));
            pointsAt.push_back(out.ReserveU32());
        }
        for (size_t r = 0; r < tile.rails.size(); ++r) {
            out.PatchU32(pointsAt[r], static_cast<uint32_t>(out.Position()));
            for (const TileRailPointDef& point : tile.rails[r].points) {
                out.F32(point.x);
                out.F32(point.y);
                out.F32(point.tangentX);
                out.F32(point.tangentY);
            }
        }
    }
    return out.Data();
}

bool WriteTileLibraryFile(const std::string& path, const TileLibraryDef& library, std::string* error) {
    ByteWriter out;
    out.Bytes(BuildTileLibraryFile(library));
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
