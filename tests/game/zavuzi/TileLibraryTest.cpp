// Tile libraries: which list each tile goes to, what a bad file ends in,
// rails too short to keep, and the static bodies made of a tile's boxes.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resource/ResourceManager.h"
#include "game/levels/LevelPlayServices.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/game/zavuzi/LevelPhysicsTestSupport.h"
#include "tests/support/BytePatch.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/FatalChild.h"
#include "tools/mkdata/DemoTiles.h"

namespace {

// Builds tile library files in memory from TileDef values, loads them and compares the result with
// the definitions they came from. Tile stamps its number into the pair and the box half heights,
// so a tile that lands in the wrong list or place shows up in the comparison. Damaged files start
// from a good one and have single fields overwritten at offsets read from the file itself. Loads
// that must fail go through ExpectFatalRun with the expected message, while the fixture tests load
// normally, look at lists, log lines or Box2D bodies, and release the library last.
TileDef Tile(int boxes, int rails, int32_t first) {
    TileDef tile;
    tile.first = first;
    tile.second = -first;
    for (int b = 0; b < boxes; ++b)
        tile.boxes.push_back(TileBoxDef{static_cast<float>(b), 0.5f, 0.25f, 0.75f + static_cast<float>(first)});
    for (int r = 0; r < rails; ++r) tile.rails.push_back(StraightRail(0.0f, static_cast<float>(r), 4.0f, 1.0f));
    return tile;
}

// Adds nothing to its base and just gives the suite its name. The m_physics used by the body test
// is inherited from LevelPhysicsTest.
class TileLibraryTest : public LevelPhysicsTest {};

// The offset of tile t's record and of its field at.
size_t TileField(const std::string& bytes, int t, size_t at) {
    // The table's offset is read from the header rather than assumed, so this must get bytes whose
    // header is still intact. Records are 24 bytes, so field at of tile 1 lies at table + 24 + at.
    // The index t is not checked against the tile count.
    return GetU32(bytes, kTileLibraryTilesAt) + static_cast<size_t>(t) * kTileRecordSize + at;
}

}  // namespace

TEST_F(TileLibraryTest, TilesGoToTheTileOrRailListInFileOrder) {
    // first: the file position, to tell tiles apart.
    TileLibraryDef def;
    // The mix covers the four combinations of having boxes and having rails. Tile 3 has neither
    // and still belongs to the tile list: a tile goes to the rail list when it has rails and no
    // boxes, not merely because it has no boxes.
    def.tiles = {Tile(2, 0, 0), Tile(0, 1, 1), Tile(1, 2, 2), Tile(0, 0, 3), Tile(0, 3, 4), Tile(3, 0, 5)};
    const std::string bytes = BuildTileLibraryFile(def);
    TileLibrary* library = LoadTileLibraryBytes(bytes);
    EXPECT_EQ(library->loaded, 1);

    const std::vector<int> tileList = {0, 2, 3, 5};  // boxes, boxes and rails, neither, boxes
    const std::vector<int> railList = {1, 4};        // rails only
    // These sizes are asserted, not just expected, because the loops at the end index the
    // library's lists by the expected lengths.
    ASSERT_EQ(library->GetTileList().Num(), static_cast<int>(tileList.size()));
    ASSERT_EQ(library->GetRailList().Num(), static_cast<int>(railList.size()));
    // An ASSERT inside this lambda returns from the lambda alone, so a wrong count skips the rest
    // of that tile and the remaining tiles are still compared. The position is the index in
    // def.tiles, not the index in either list.
    auto check = [&](const LibraryTile* tile, int position) {
        const TileDef& want = def.tiles[static_cast<size_t>(position)];
        // The two numbers have opposite signs, so swapping them would be noticed: tile 4 must give
        // (4, -4, 0, 0).
        EXPECT_EQ(tile->pair, Vector4(static_cast<float>(want.first), static_cast<float>(want.second), 0, 0));
        ASSERT_EQ(tile->boxCount, static_cast<int>(want.boxes.size())) << "tile " << position;
        for (int b = 0; b < tile->boxCount; ++b) {
            const TileBoxDef& box = want.boxes[static_cast<size_t>(b)];
            EXPECT_EQ(tile->GetBox(b).centreX, box.centreX);
            EXPECT_EQ(tile->GetBox(b).centreY, box.centreY);
            EXPECT_EQ(tile->GetBox(b).halfWidth, box.halfWidth);
            EXPECT_EQ(tile->GetBox(b).halfHeight, box.halfHeight);
        }
        ASSERT_EQ(tile->railCount, static_cast<int>(want.rails.size())) << "tile " << position;
        for (int r = 0; r < tile->railCount; ++r) {
            const TileRailDef& rail = want.rails[static_cast<size_t>(r)];
            ASSERT_EQ(tile->GetRail(r).pointCount, static_cast<int>(rail.points.size()));
            for (int p = 0; p < tile->GetRail(r).pointCount; ++p) {
                const TileRailPointDef& point = rail.points[static_cast<size_t>(p)];
                EXPECT_EQ(tile->GetRailPoint(r, p).x, point.x);
                EXPECT_EQ(tile->GetRailPoint(r, p).y, point.y);
                EXPECT_EQ(tile->GetRailPoint(r, p).tangentX, point.tangentX);
                EXPECT_EQ(tile->GetRailPoint(r, p).tangentY, point.tangentY);
            }
        }
    };
    for (size_t i = 0; i < tileList.size(); ++i) check(library->GetTileList()[static_cast<int>(i)], tileList[i]);
    for (size_t i = 0; i < railList.size(); ++i) check(library->GetRailList()[static_cast<int>(i)], railList[i]);
    library->Release();
}

TEST_F(TileLibraryTest, NoTilesLeavesBothListsEmpty) {
    // The count is signed: a negative one is no tile, whatever the table offset.
    for (int32_t count : {0, -1, INT32_MIN}) {
        TileLibraryDef def;
        def.tiles = {Tile(1, 1, 0)};
        // The file really holds one tile with a box and a rail, so a loader that ignored the
        // patched count would fill a list. As unsigned numbers -1 and INT32_MIN become 0xFFFFFFFF
        // and 0x80000000, which would be huge counts if the sign were lost.
        std::string bytes = PatchU32(BuildTileLibraryFile(def), kTileLibraryTileCountAt, static_cast<uint32_t>(count));
        // This offset is far past the end of the file. The load succeeds only if the count is
        // judged before the table's range is.
        SetU32(bytes, kTileLibraryTilesAt, 0xFFFFFFF0u);
        TileLibrary* library = LoadTileLibraryBytes(bytes);
        EXPECT_EQ(library->GetTileList().Num(), 0) << count;
        EXPECT_EQ(library->GetRailList().Num(), 0) << count;
        EXPECT_EQ(library->loaded, 1);
        library->Release();
    }
}

// The demo library, through the resource manager as the game loads it.
TEST(TileLibraryFiles, TheDemoLibraryLoadsByName) {
    LevelsDataDir dir({{"Gameplay/Tiles/tileLibrary.tilelib", BuildTileLibraryFile(DemoTileLibrary())}});
    // The load by name below comes after the type is registered, and the type is unregistered only
    // once the library has been released.
    TileLibrary::RegisterType();
    auto* library = static_cast<TileLibrary*>(ResourceManager::LoadNow("Gameplay/Tiles/tileLibrary.tilelib"));
    ASSERT_EQ(library->GetTileList().Num(), 1);
    const LibraryTile* ground = library->GetTileList()[0];
    ASSERT_EQ(ground->boxCount, 1);
    EXPECT_EQ(ground->GetBox(0).halfWidth * 2.0f, 16.0f);
    // The origin lies on the surface, so centreY must be minus halfHeight: a tile placed at height
    // y has its ground at y.
    EXPECT_EQ(ground->GetBox(0).centreY + ground->GetBox(0).halfHeight, 0.0f) << "the top is the tile's origin";
    ASSERT_EQ(library->GetRailList().Num(), 1);
    EXPECT_EQ(library->GetRailList()[0]->railCount, 1);
    library->Release();
    TileLibrary::UnregisterType();
}

// Each damaged file names the class, the file and what does not fit; sizes
// whose product with the record size wraps 32 bits are among them.
TEST(TileLibraryFiles, BadFilesEndInAClearFatalError) {
    TileLibraryDef def;
    def.tiles = {Tile(2, 2, 0), Tile(0, 1, 1)};
    const std::string good = BuildTileLibraryFile(def);
    // Tile 0 has two rails with records of 8 bytes, so its second rail's record starts at
    // railTable + 8. Some cases below damage the first rail and some the second.
    const size_t railTable = GetU32(good, TileField(good, 0, kTileRailsAt));
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    std::string prefix = "TileLibrary: bad file test.tilelib (";
    std::string sharedPoints = good;
    // Every rail of tile 0 points at all the file's bytes from offset 0 as
    // points, and there are 2 rails: twice the file.
    for (int r = 0; r < 2; ++r) {
        // The division rounds down, so a rail's points taken alone still fit in the file. That
        // gets the file past the range check of a single table, and the sum over the tables is
        // what has to reject it.
        SetU32(sharedPoints, railTable + 8 * static_cast<size_t>(r) + kTileRailPointCountAt,
               static_cast<uint32_t>(good.size() / 16));
        SetU32(sharedPoints, railTable + 8 * static_cast<size_t>(r) + kTileRailPointsAt, 0);
    }
    // The wrapping counts are picked so that a 32-bit product looks small: 0x0AAAAAAB x 24 is 2^32
    // + 8 and would pass as 8 bytes, 0x10000001 x 16 as 16, 0x20000001 x 8 as 8 and 0x10000002 x
    // 16 as 32. The box table offset 0xFFFFFFFF does the same to a sum, since adding two boxes of
    // 16 bytes wraps to 31. The last point table starts 16 bytes before the end, room for one
    // point where the rail has two.
    const std::vector<Case> cases = {
        {"no version", good.substr(0, 6), prefix + "header)"},
        {"short header", good.substr(0, 16), prefix + "header)"},
        {"tile table past the end", PatchU32(good, kTileLibraryTilesAt, static_cast<uint32_t>(good.size() - 8)),
         prefix + "tile table)"},
        {"tile count x 24 wraps", PatchU32(good, kTileLibraryTileCountAt, 0x0AAAAAABu), prefix + "tile table)"},
        {"box count x 16 wraps", PatchU32(good, TileField(good, 0, kTileBoxCountAt), 0x10000001u),
         prefix + "box table of tile 0)"},
        {"box table past the end", PatchU32(good, TileField(good, 0, kTileBoxesAt), 0xFFFFFFFFu),
         prefix + "box table of tile 0)"},
        {"rail count x 8 wraps", PatchU32(good, TileField(good, 1, kTileRailCountAt), 0x20000001u),
         prefix + "rail table of tile 1)"},
        {"point count x 16 wraps", PatchU32(good, railTable + 8 + kTileRailPointCountAt, 0x10000002u),
         prefix + "point table of tile 0)"},
        {"point table past the end",
         PatchU32(good, railTable + kTileRailPointsAt, static_cast<uint32_t>(good.size() - 16)),
         prefix + "point table of tile 0)"},
        {"tables sharing bytes", sharedPoints, prefix + "tables larger than the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFatalRun(
            [&] {
                // These tests have no fixture, so the run sets up the resource database itself
                // before it loads.
                ResourceManager::GetDatabase().Init(64);
                LoadTileLibraryBytes(c.bytes);
            },
            c.message);
    }
}

// A version other than 5 is found before anything else is looked at.
TEST(TileLibraryFiles, AnotherVersionIsAMismatchFoundFirst) {
    std::string bytes = BuildTileLibraryFile(TileLibraryDef());
    SetU32(bytes, kTileLibraryVersionAt, 4);
    // There are no tile records behind this count, so the second run would end in a tile table
    // error if the version were not compared first.
    SetU32(bytes, kTileLibraryTileCountAt, 1000);
    ExpectFatalRun(
        [&] {
            ResourceManager::GetDatabase().Init(64);
            // Eight bytes are enough to hold the version but are less than a full header. The
            // message must be the mismatch, not the header error that a short file of the right
            // version gets.
            LoadTileLibraryBytes(bytes.substr(0, 8));
        },
        "TileLibrary: version mismatch (4 != 5)");
    ExpectFatalRun(
        [&] {
            ResourceManager::GetDatabase().Init(64);
            LoadTileLibraryBytes(bytes);
        },
        "TileLibrary: version mismatch (4 != 5)");
}

// Rails of 0 and 1 points go with one log line each; the tile keeps its
// place, also a rail-only tile left without rails.
TEST_F(TileLibraryTest, RailsOfFewerThanTwoPointsAreLeftOut) {
    TileDef mixed = Tile(1, 0, 0);
    TileRailDef one;
    one.points.push_back(TileRailPointDef{1.0f, 2.0f, 1.0f, 0.0f});
    // The good rail stands between two bad ones, so the log must number rails by their place in
    // the file: the last is still rail 2 after rail 0 has been dropped.
    mixed.rails = {TileRailDef(), StraightRail(0, 0, 2, 0), one};
    TileDef lone = Tile(0, 0, 1);
    lone.rails = {one};
    TileDef railOnly = Tile(0, 1, 2);
    TileLibraryDef def;
    def.tiles = {mixed, lone, railOnly};

    // The capture has to exist before the load, which is when the lines are written.
    CapturedLog log;
    TileLibrary* library = LoadTileLibraryBytes(BuildTileLibraryFile(def));
    EXPECT_EQ(CapturedLog::Count("TileLibrary: test.tilelib: rail 0 of tile 0 has 0 points and is left out"), 1);
    EXPECT_EQ(CapturedLog::Count("TileLibrary: test.tilelib: rail 2 of tile 0 has 1 points and is left out"), 1);
    EXPECT_EQ(CapturedLog::Count("TileLibrary: test.tilelib: rail 0 of tile 1 has 1 points and is left out"), 1);
    // The total makes sure that nothing else is logged, for instance about the good rails.
    EXPECT_EQ(CapturedLog::Lines().size(), 3u) << CapturedLog::Text();

    ASSERT_EQ(library->GetTileList().Num(), 1);
    const LibraryTile* kept = library->GetTileList()[0];
    ASSERT_EQ(kept->railCount, 1);
    EXPECT_EQ(kept->GetRail(0).pointCount, 2);
    EXPECT_EQ(kept->GetRailPoint(0, 1).x, 2.0f);
    ASSERT_EQ(library->GetRailList().Num(), 2);
    // This tile had one rail in the file and keeps none, yet it is in the rail list. A tile with
    // no rails in the file goes to the tile list, so the choice follows the file's count and not
    // the number of rails kept.
    EXPECT_EQ(library->GetRailList()[0]->railCount, 0);
    EXPECT_EQ(library->GetRailList()[1]->pair.x, 2.0f) << "the rail tile after it keeps its number";
    library->Release();
}

TEST_F(TileLibraryTest, ATilesBoxesMakeOneStaticBody) {
    TileLibraryDef def;
    TileDef three;
    three.boxes = {TileBoxDef{1.0f, 0.5f, 1.0f, 0.5f}, TileBoxDef{4.0f, 2.0f, 0.5f, 2.0f},
                   TileBoxDef{-2.0f, -1.0f, 2.0f, 0.25f}};
    def.tiles = {three, Tile(0, 1, 1)};
    TileLibrary* library = LoadTileLibraryBytes(BuildTileLibraryFile(def));
    const LibraryTile& tile = *library->GetTileList()[0];
    // Only the address matters: it must come back unchanged as the body's user data.
    int tag = 0;
    b2Body* body = CreateTileBody(tile, Vector4(10.0f, 20.0f, 0.0f, 0.0f), &tag);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(10.0f, 20.0f));
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<uintptr_t>(&tag));
    EXPECT_EQ(m_physics->world->GetBodyCount(), 1);

    std::vector<const b2Fixture*> fixtures;
    // Box2D puts a new fixture at the head of the body's list. Inserting at the front undoes that,
    // so fixtures[i] belongs to box i.
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        fixtures.insert(fixtures.begin(), f);
    ASSERT_EQ(fixtures.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TileBox& box = tile.GetBox(static_cast<int>(i));
        const b2Fixture* f = fixtures[i];
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        // Friction 0.2, category 1 and mask 0xFFFF are Box2D's own defaults for a fixture.
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 1);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
        // The box in world space: the tile's origin at the offset.
        b2AABB aabb = f->GetAABB(0);
        // Box2D widens a polygon's bounds by its skin radius on each side, so it is taken off
        // again before comparing. Box 2, for example, must span x 6 to 10 and y 18.75 to 19.25.
        float skin = b2_polygonRadius;
        EXPECT_NEAR(aabb.lowerBound.x + skin, 10.0f + box.centreX - box.halfWidth, 1e-5f) << "box " << i;
        EXPECT_NEAR(aabb.upperBound.x - skin, 10.0f + box.centreX + box.halfWidth, 1e-5f) << "box " << i;
        EXPECT_NEAR(aabb.lowerBound.y + skin, 20.0f + box.centreY - box.halfHeight, 1e-5f) << "box " << i;
        EXPECT_NEAR(aabb.upperBound.y - skin, 20.0f + box.centreY + box.halfHeight, 1e-5f) << "box " << i;
    }

    // No box: no body, also with rails.
    EXPECT_EQ(CreateTileBody(*library->GetRailList()[0], Vector4(), &tag), nullptr);
    EXPECT_EQ(m_physics->world->GetBodyCount(), 1);
    // No physics world, or no physics at all.
    DestroyPhysicsWorld();
    EXPECT_EQ(CreateTileBody(tile, Vector4(), &tag), nullptr);
    // The old world is gone along with its bodies, so m_physics must be pointed at the new one
    // before it is used again.
    m_physics = CreatePhysicsWorld();
    RemoveLevelPlayServices();
    EXPECT_EQ(CreateTileBody(tile, Vector4(), &tag), nullptr);
    // The new world is still there to be counted after the services are removed, and it must have
    // gained no body.
    EXPECT_EQ(m_physics->world->GetBodyCount(), 0);
    library->Release();
}
