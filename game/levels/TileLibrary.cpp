/*
 * Turns a little-endian tile file into one memory block that holds four arrays in a row: tiles,
 * boxes, rails and rail points. A first pass checks the tables against the file's size and adds up
 * the totals; a second pass fills the block, trusting those offsets and totals. Both passes must
 * skip the same rails, or the arrays would overrun. Tiles point into the block and the two lists
 * point at its tiles, so all of them live and end together.
 */
#include "game/levels/TileLibrary.h"

#include <new>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/LevelPlayServices.h"

namespace {

constexpr char kClassName[] = "TileLibrary";

// Rails need a segment; shorter ones are left out at load.
constexpr uint32_t kMinRailPoints = 2;

int32_t TileCount(const uint8_t* data) {
    // Signed: 0 or less is an empty library.
    int32_t count = ReadLEI32(data + kTileLibraryTileCountAt);
    return count > 0 ? count : 0;
}

const uint8_t* TileRecord(const uint8_t* data, int32_t tile) {
    // Tests nothing: the tile must be below TileCount and the tile table must already have passed
    // its size check.
    return data + ReadLE32(data + kTileLibraryTilesAt) + static_cast<size_t>(tile) * kTileRecordSize;
}

// What a sound file holds, to size the library's arrays once.
struct TileLibraryTotals {
    int32_t boxes = 0;
    int32_t rails = 0;  // of two points or more
    // Points of the counted rails only; the single point of a left-out rail is not in here.
    int32_t points = 0;
};

// The check of CheckTileLibrary, adding up the totals on the way.
ReadResult CheckAndCount(const uint8_t* data, size_t size, TileLibraryTotals* totals) {
    // Only the bytes up to the version are needed at first, so a short file of another version is
    // reported as a version mismatch and not as a bad header.
    if (data == nullptr || size < kTileLibraryVersionAt + 4) return ReadResult::Bad("header");
    uint32_t version = ReadLE32(data + kTileLibraryVersionAt);
    if (version != kTileLibraryVersion) return ReadResult::VersionMismatch(version, kTileLibraryVersion);
    if (size < kTileLibraryHeaderSize) return ReadResult::Bad("header");

    int32_t tiles = TileCount(data);
    // An empty library passes whatever its tile table offset says, as no record will be read.
    if (tiles == 0) return ReadResult();
    if (!TableFits(ReadLE32(data + kTileLibraryTilesAt), static_cast<uint64_t>(tiles), kTileRecordSize, size))
        return ReadResult::Bad("tile table");
    // Every table must fit the file, and all of them together too: tables
    // that share bytes could otherwise make a small file expand into more
    // records than memory holds, or take forever to walk. So no total can
    // pass size / 8 either.
    uint64_t tableBytes = 0;
    // A table named by several tiles counts once for each. In a file of 10,000 bytes, three tiles
    // sharing one box table of 4,000 bytes add up to 12,000 and are refused, though each table
    // fits on its own.
    for (int32_t t = 0; t < tiles; ++t) {
        const uint8_t* tile = TileRecord(data, t);
        uint32_t boxCount = ReadLE32(tile + kTileBoxCountAt);
        if (boxCount > 0 && !TableFits(ReadLE32(tile + kTileBoxesAt), boxCount, kTileBoxRecordSize, size))
            return ReadResult::Bad("box table of tile", t);
        tableBytes += static_cast<uint64_t>(boxCount) * kTileBoxRecordSize;
        totals->boxes += static_cast<int32_t>(boxCount);
        uint32_t railCount = ReadLE32(tile + kTileRailCountAt);
        if (railCount > 0) {
            uint32_t railsAt = ReadLE32(tile + kTileRailsAt);
            if (!TableFits(railsAt, railCount, kTileRailRecordSize, size))
                return ReadResult::Bad("rail table of tile", t);
            tableBytes += static_cast<uint64_t>(railCount) * kTileRailRecordSize;
            // Tested before the walk over the rails, so that a large rail count cannot start a
            // loop longer than the file's size allows.
            if (tableBytes > size) return ReadResult::Bad("tables larger than the file");
            for (uint32_t r = 0; r < railCount; ++r) {
                const uint8_t* rail = data + railsAt + static_cast<size_t>(r) * kTileRailRecordSize;
                uint32_t pointCount = ReadLE32(rail + kTileRailPointCountAt);
                if (pointCount > 0 &&
                    !TableFits(ReadLE32(rail + kTileRailPointsAt), pointCount, kTileRailPointRecordSize, size))
                    return ReadResult::Bad("point table of tile", t);
                tableBytes += static_cast<uint64_t>(pointCount) * kTileRailPointRecordSize;
                if (tableBytes > size) return ReadResult::Bad("tables larger than the file");
                // Short rails have had their bytes added above but stay out of the totals.
                // LoadBytes leaves out the same ones; the two tests must stay alike.
                if (pointCount < kMinRailPoints) continue;
                ++totals->rails;
                totals->points += static_cast<int32_t>(pointCount);
            }
        }
        // Catches the box tables of tiles without rails, which never reach the tests above.
        if (tableBytes > size) return ReadResult::Bad("tables larger than the file");
    }
    return ReadResult();
}

}  // namespace

ReadResult CheckTileLibrary(const uint8_t* data, size_t size) {
    TileLibraryTotals totals;
    // The totals are dropped; sharing the pass with LoadBytes means both accept exactly the same
    // files.
    return CheckAndCount(data, size, &totals);
}

TileLibrary::TileLibrary(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(TileLibrary)));
}

TileLibrary::~TileLibrary() { Empty(); }

Resource* TileLibrary::Create(ResourceId resourceId) { return new TileLibrary(resourceId); }

void TileLibrary::RegisterType() {
    const char* const extensions[] = {"tilelib"};
    ResourceManager::RegisterType(kTileLibraryResourceType, Create, extensions, 1);
}

void TileLibrary::UnregisterType() { ResourceManager::UnregisterType(kTileLibraryResourceType); }

const char* TileLibrary::GetName() {
    ResourceRecord* record = GetDatabaseRecord();
    return record != nullptr ? record->name : "(unnamed tile library)";
}

// Also ends every tile, box and rail pointer handed out from the library. The block is freed as
// raw bytes and no destructor runs, so its records must not own anything.
void TileLibrary::Empty() {
    m_tileList.Clear();
    m_railList.Clear();
    MemFree(m_storage);
    m_storage = nullptr;
}

void TileLibrary::Load(DataBuffer* data) {
    // A null buffer becomes null data of size 0, which the check refuses as a bad header.
    LoadBytes(data != nullptr ? data->data : nullptr, data != nullptr ? data->used : 0);
    SetLoaded();
}

void TileLibrary::LoadBytes(const uint8_t* data, size_t size) {
    TileLibraryTotals totals;
    ReadResult result = CheckAndCount(data, size, &totals);
    if (!result.Ok()) FailBadFile(kClassName, GetName(), result);
    // Done before m_storage is overwritten, so a second load does not leak the earlier block.
    Empty();
    const int32_t tiles = TileCount(data);
    // The totals are bounded by the file's size, so none of these wraps.
    static_assert(sizeof(LibraryTile) % 16 == 0 && sizeof(TileBox) % 16 == 0 && sizeof(TileRail) % 16 == 0 &&
                      sizeof(TileRailPoint) % 16 == 0,
                  "the arrays of the block stay aligned");
    const size_t tileBytes = static_cast<size_t>(tiles) * sizeof(LibraryTile);
    const size_t boxBytes = static_cast<size_t>(totals.boxes) * sizeof(TileBox);
    const size_t railBytes = static_cast<size_t>(totals.rails) * sizeof(TileRail);
    const size_t pointBytes = static_cast<size_t>(totals.points) * sizeof(TileRailPoint);
    uint8_t* block = static_cast<uint8_t*>(MemAlloc(tileBytes + boxBytes + railBytes + pointBytes));
    m_storage = block;
    LibraryTile* tileRecords = reinterpret_cast<LibraryTile*>(block);
    // These three pointers run on across all tiles and are never reset, which packs each tile's
    // records right behind those of the tile before.
    TileBox* box = reinterpret_cast<TileBox*>(block + tileBytes);
    TileRail* rail = reinterpret_cast<TileRail*>(block + tileBytes + boxBytes);
    TileRailPoint* point = reinterpret_cast<TileRailPoint*>(block + tileBytes + boxBytes + railBytes);
    // Each list has room for every tile, since all of them may land in the same one.
    m_tileList.Reserve(tiles);
    m_railList.Reserve(tiles);
    for (int32_t t = 0; t < tiles; ++t) {
        const uint8_t* record = TileRecord(data, t);
        LibraryTile& tile = *new (tileRecords + t) LibraryTile;
        // Whole numbers up to 16,777,216 in size keep their exact value as floats; larger ones may
        // be rounded.
        tile.pair = Vector4(static_cast<float>(ReadLEI32(record + kTilePairFirstAt)),
                            static_cast<float>(ReadLEI32(record + kTilePairSecondAt)), 0.0f, 0.0f);

        uint32_t boxCount = ReadLE32(record + kTileBoxCountAt);
        const uint8_t* boxRecord = data + ReadLE32(record + kTileBoxesAt);
        // Set even for a tile without boxes, where it points at a later tile's first box or past
        // the array, so boxCount must be looked at before the pointer is used.
        tile.boxes = box;
        tile.boxCount = static_cast<int32_t>(boxCount);
        for (uint32_t b = 0; b < boxCount; ++b, ++box, boxRecord += kTileBoxRecordSize) {
            box->centreX = ReadLEFloat(boxRecord);
            box->centreY = ReadLEFloat(boxRecord + 4);
            box->halfWidth = ReadLEFloat(boxRecord + 8);
            box->halfHeight = ReadLEFloat(boxRecord + 12);
        }

        uint32_t railCount = ReadLE32(record + kTileRailCountAt);
        const uint8_t* railRecord = data + ReadLE32(record + kTileRailsAt);
        tile.rails = rail;
        // Counted up as rails are kept, not copied from the file. Rails of 5, 1 and 3 points give
        // a railCount of 2 and use 8 points, the second kept rail starting at point 5 of the
        // tile's run.
        tile.railCount = 0;
        for (uint32_t r = 0; r < railCount; ++r, railRecord += kTileRailRecordSize) {
            uint32_t pointCount = ReadLE32(railRecord + kTileRailPointCountAt);
            if (pointCount < kMinRailPoints) {
                // The level's rails join end to end and become chain bodies:
                // a rail needs a first and a last point and one segment.
                LogMessage("TileLibrary: %s: rail %u of tile %d has %u points and is left out", GetName(), r,
                           static_cast<int>(t), pointCount);
                // The loop header still moves railRecord on, while rail and point stay put, so the
                // kept rails have no gaps between them.
                continue;
            }
            const uint8_t* pointRecord = data + ReadLE32(railRecord + kTileRailPointsAt);
            rail->points = point;
            rail->pointCount = static_cast<int32_t>(pointCount);
            for (uint32_t p = 0; p < pointCount; ++p, ++point, pointRecord += kTileRailPointRecordSize) {
                point->x = ReadLEFloat(pointRecord);
                point->y = ReadLEFloat(pointRecord + 4);
                point->tangentX = ReadLEFloat(pointRecord + 8);
                point->tangentY = ReadLEFloat(pointRecord + 12);
            }
            ++rail;
            ++tile.railCount;
        }

        // By the file's counts, so a rail-only tile whose rails were all
        // left out keeps its number in the rail list.
        if (boxCount == 0 && railCount > 0) {
            m_railList.Append(&tile);
        } else {
            // Takes tiles with boxes, with or without rails, and tiles with neither. Positions in
            // a list differ from those in the file: for a box tile, a rail-only tile and another
            // box tile, the last is number 1 here, not 2.
            m_tileList.Append(&tile);
        }
    }
    AddSize(kResourceMemoryMain, static_cast<int32_t>(static_cast<size_t>(tiles) * sizeof(LibraryTile)));
}

// A rail-only tile gets no body and returns null, just as when no level play services are set.
// Only x and y of the offset are used.
b2Body* CreateTileBody(const LibraryTile& tile, const Vector4& offset, void* tag) {
    LevelPlayServices* services = GetLevelPlayServices();
    if (services == nullptr || tile.boxCount < 1) return nullptr;
    return services->CreateTileBody(offset.x, offset.y, tile.boxes, tile.boxCount, tag);
}
