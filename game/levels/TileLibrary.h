#pragma once
// A tile library ("tilelib", resource type 100): the kinds of tile a level
// is assembled from, each with axis-aligned collision boxes and rail curves
// in the tile's own frame. A challenge's tile record selects a kind from
// the tile list (rail flag 0) or the rail list (rail flag set) by number.
// The game keeps two libraries for its whole run, the ordinary and the
// retro one; a library never changes after its load. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/ReadResult.h"
#include "engine/math/Vector4.h"
#include "engine/resource/Resource.h"
#include "game/levels/TileLibraryFormat.h"

class b2Body;

// One collision box, tile frame, world units.
struct TileBox {
    float centreX;
    float centreY;
    float halfWidth;
    float halfHeight;
};

// A control point of a rail's Hermite curve, tile frame.
struct TileRailPoint {
    float x;
    float y;
    float tangentX;
    float tangentY;
};

// A rail of two or more points; the points belong to the library.
struct TileRail {
    const TileRailPoint* points;
    int32_t pointCount;
};

// One tile kind. Its arrays belong to the library; the accessors do not
// check their index.
struct LibraryTile {
    const TileBox& GetBox(int index) const { return boxes[index]; }
    const TileRail& GetRail(int index) const { return rails[index]; }
    const TileRailPoint& GetRailPoint(int rail, int point) const { return rails[rail].points[point]; }

    Vector4 pair;  // (first, second, 0, 0) of the record; nothing reads it
    const TileBox* boxes;
    int32_t boxCount;
    const TileRail* rails;
    int32_t railCount;  // rails kept at load: those of fewer than two points are dropped
};

class TileLibrary : public Resource {
public:
    // Both lists empty; adds the object's size to the statistics.
    explicit TileLibrary(ResourceId id);
    ~TileLibrary() override;

    // The create function of type 100.
    static Resource* Create(ResourceId id);
    // Registers type 100 for the extension "tilelib" with the resource manager.
    static void RegisterType();
    static void UnregisterType();

    // The loader keeps nothing of the file's bytes.
    uint32_t GetLoadFlags() override { return 1; }
    // LoadBytes on the buffer, then loaded.
    void Load(DataBuffer* data) override;
    // Parses a whole file, replacing what the library held. Fatal
    // "TileLibrary: version mismatch (%d != %d)" (read, 5) before anything
    // else; "TileLibrary: bad file <name> (...)" for a header, table or
    // count that does not fit the file. A rail of fewer than two points is
    // left out with one log line.
    void LoadBytes(const uint8_t* data, size_t size);

    // The kinds with boxes, or with neither boxes nor rails, in file order.
    const DynArray<LibraryTile*>& GetTileList() const { return m_tileList; }
    // The kinds with rails and no box, in file order.
    const DynArray<LibraryTile*>& GetRailList() const { return m_railList; }

private:
    // The file's name, for messages.
    const char* GetName();
    void Empty();

    DynArray<LibraryTile*> m_tileList;  // into m_storage
    DynArray<LibraryTile*> m_railList;
    // Every record of the library in one block, sized once per load: the
    // tiles, then the boxes, the rails and the rails' points.
    void* m_storage = nullptr;
};

// Checks a whole tile library file without building anything: ok, a
// version mismatch (checked first), or the first header, table or count
// that does not fit the size bytes. Tables of different records may not
// together hold more bytes than the file.
ReadResult CheckTileLibrary(const uint8_t* data, size_t size);

// A new static body of the tile's boxes at (offset.x, offset.y) with tag as
// its user data, through the level's physics (LevelPlayServices.h): one box
// fixture per box at its place in the tile, friction 0.2, category 1, mask
// 0xFFFF. Null without a physics world or when the tile has no box.
b2Body* CreateTileBody(const LibraryTile& tile, const Vector4& offset, void* tag);
