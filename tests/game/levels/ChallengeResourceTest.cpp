// Challenge files: what a written file loads into, which bytes the checksum
// covers, the menus and music it loads, and what a bad file ends in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/StandInResources.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tools/mkdata/DemoLevels.h"

namespace {

// A failing writer is reported through EXPECT with its own error text, and the bytes are returned
// all the same, since ASSERT cannot be used in a function that returns a value.
std::string Build(const ChallengeDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildChallengeFile(def, &bytes, &error)) << error;
    return bytes;
}

// Parses bytes as a challenge of that name outside the resource manager's
// loading; the caller releases it.
ChallengeResource* LoadBytes(const std::string& bytes, const char* name = "test.challenge") {
    // The record gives the challenge an id that leads back to its name. The bytes do not hold that
    // name, so this is where the file name in the "bad file" messages comes from.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    auto* challenge = new ChallengeResource(MakeResourceId(kChallengeResourceType, database.GetIndex(record)));
    // Load gets a writable copy, so the caller's bytes stay as they were and can serve the next
    // case. The copy ends with this function, and the tests read the challenge after that.
    std::string copy = bytes;
    DataBuffer* data = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    challenge->Load(data);
    data->Release();
    return challenge;
}

ChallengeObjectDef Object(const char* name, int32_t x, BeatParamsDef params = BeatParamsDef()) {
    ChallengeObjectDef object;
    object.name = name;
    object.x = x;
    object.y = 1;
    object.params = params;
    return object;
}

// Two tiles and three objects, no music: 96 + 32 + 300 bytes.
ChallengeDef SmallLevel() {
    // With an empty music name the file is a 96-byte header, then tiles of 16 bytes from 96 and
    // objects of 100 bytes from 128. Tests below patch at these offsets, so another tile or object
    // here moves them.
    ChallengeDef def;
    def.tiles = {ChallengeTileDef{1, 0, 0, false}, ChallengeTileDef{2, 16, -2, true}};
    def.objects = {Object("LevelStart", 2), Object("Gold", 8, GoldParams(3)), Object("LevelEnd", 40)};
    return def;
}

// For tests that call LoadBytes in this process, which needs a database to allocate records from.
// The fatal tests use plain TEST and set up the database inside the run that is expected to die.
class ChallengeBytesTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
};

}  // namespace

TEST(ChallengeResource, WrittenDemoLevelLoadsWithItsMenusAndMusic) {
    ChallengeDef def = DemoLevelOneOne();
    def.musicName = "Music/level1";
    // Menus once per type-15 object, duplicates included; an empty name loads none.
    def.objects.push_back(Object("Prompt", 4, TutorialPromptParams("TutJump", 0)));
    def.objects.push_back(Object("Prompt", 6, TutorialPromptParams("", 0)));
    def.objects.push_back(Object("Prompt", 9, TutorialPromptParams("TutJump", 1)));
    def.objects.push_back(Object("Prompt", 11, TutorialPromptParams("TutSlide", 0)));
    // The def names the music and menus without folder or extension for menus, and without
    // extension for music; the files here carry the full paths that the load must arrive at.
    LevelsDataDir dir({{"Gameplay/Level1/1-1.challenge", Build(def)},
                       {"Music/level1.mus", "music"},
                       {"Menus/TutJump.qzmenu", "menu"},
                       {"Menus/TutSlide.qzmenu", "menu"}});
    // Types and pools come before the load, because loading the challenge also loads music and
    // menus and puts the music into a pool. The end of the test undoes these steps in reverse,
    // after releasing the challenge.
    RegisterChallengeResourceType();
    RegisterStandInMusicType();
    RegisterStandInMenuType();
    CreateGameResourcePools();

    auto* challenge = static_cast<ChallengeResource*>(ResourceManager::Load("Gameplay/Level1/1-1.challenge"));
    // Load returns before the contents are in; pumping finishes the read of the challenge and of
    // what it asks for in turn. Nothing below may be read before loaded is 1, hence the ASSERT.
    LevelsDataDir::Pump();
    ASSERT_EQ(challenge->loaded, 1);
    EXPECT_EQ(challenge->IsModified(), 0);

    ASSERT_EQ(challenge->GetTileCount(), static_cast<int>(def.tiles.size()));
    for (int i = 0; i < challenge->GetTileCount(); ++i) {
        const ChallengeTileDef& want = def.tiles[static_cast<size_t>(i)];
        const ChallengeTile& tile = challenge->GetTile(i);
        EXPECT_EQ(tile.number, want.number);
        EXPECT_EQ(tile.x, want.x);
        EXPECT_EQ(tile.y, want.y);
        // The loaded rail field is a number while the def has a bool, so the two are compared as
        // yes or no.
        EXPECT_EQ(tile.rail != 0, want.rail) << "tile " << i;
    }
    ASSERT_EQ(challenge->GetObjectCount(), static_cast<int>(def.objects.size()));
    for (int i = 0; i < challenge->GetObjectCount(); ++i) {
        const ChallengeObjectDef& want = def.objects[static_cast<size_t>(i)];
        const ChallengeObject& object = challenge->GetObject(i);
        EXPECT_EQ(std::string(object.name), want.name);
        EXPECT_EQ(object.x, want.x);
        EXPECT_EQ(object.y, want.y);
        EXPECT_EQ(object.spawnTime, want.spawnTime);
        EXPECT_EQ(object.difficulty, want.difficulty);
        EXPECT_EQ(object.params.type, want.params.type) << "object " << i;
        // GetWord counts from 1 and the def's words from 0, so word w is compared with words[w -
        // 1]. The type is not among these words and is checked on its own above.
        for (int w = 1; w <= kBeatParamsWordCount; ++w)
            EXPECT_EQ(object.params.GetWord(w), want.params.words[static_cast<size_t>(w - 1)]);
    }

    const DynArray<Resource*>& menus = challenge->GetMenus();
    // Four prompts were added: "TutJump", "", "TutJump", "TutSlide". The empty one takes no slot,
    // which leaves three menus in object order, with the first two being the same resource.
    ASSERT_EQ(menus.Num(), 3);
    EXPECT_EQ(std::string(menus[0]->GetDatabaseRecord()->name), "TutJump.qzmenu");
    EXPECT_EQ(menus[1], menus[0]);
    EXPECT_EQ(std::string(menus[2]->GetDatabaseRecord()->name), "TutSlide.qzmenu");
    EXPECT_EQ(menus[0]->refCount, 2);  // one per object naming it

    Resource* music = challenge->GetMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(std::string(music->GetDatabaseRecord()->name), "level1.mus");
    // All four pools are searched to the end, so the test fails both when pool 1 lacks the music
    // and when another pool holds it too.
    for (int pool = 0; pool < 4; ++pool) {
        bool held = false;
        for (int i = 0; i < GetGameResourcePool(pool)->Num(); ++i)
            held = held || GetGameResourcePool(pool)->GetItem(i) == music;
        EXPECT_EQ(held, pool == 1) << "pool " << pool;
    }

    challenge->Release();
    DestroyGameResourcePools();
    UnregisterStandInMenuType();
    UnregisterStandInMusicType();
    UnregisterChallengeResourceType();
}

TEST_F(ChallengeBytesTest, EmptyTablesLoadNothing) {
    // A default def has neither tiles, objects nor a music name. Tables of zero entries are valid,
    // and the checksum the writer stored must still match.
    ChallengeResource* challenge = LoadBytes(Build(ChallengeDef()));
    EXPECT_EQ(challenge->loaded, 1);
    EXPECT_EQ(challenge->GetTileCount(), 0);
    EXPECT_EQ(challenge->GetObjectCount(), 0);
    EXPECT_EQ(challenge->GetMenus().Num(), 0);
    EXPECT_EQ(challenge->GetMusic(), nullptr);
    EXPECT_EQ(challenge->IsModified(), 0);
    challenge->Release();
}

TEST_F(ChallengeBytesTest, ChecksumCoversTheHeaderNamesOffsetsAndCountsOnly) {
    const std::string bytes = Build(SmallLevel());
    // The cases below use the literal offsets 96, 128 and 427, which are right just for this
    // layout. A change of size stops the test here instead of patching other fields.
    ASSERT_EQ(bytes.size(), 428u);
    struct Case {
        size_t offset;
        uint8_t mask;  // xor-ed into the byte; every changed file stays loadable
        int modified;
    };
    // The masks are chosen so that the tables still fit in 428 bytes: 96 ^ 0x10 = 112, and two
    // tiles from there end at 144; 2 ^ 1 = 3 tiles end at 96 + 48 = 144; 128 ^ 0x80 = 0, and three
    // objects end at 300; 3 ^ 1 = 2 objects. The 'x' lands behind the end of an empty music name,
    // so the name stays empty while the checksum changes.
    const std::vector<Case> cases = {
        {0, 0x01, 0},                          // header word 0
        {kChallengeSizeAt, 0x01, 0},           // header word 8
        {kChallengeChecksumAt, 0x01, 1},       // the stored checksum itself
        {kChallengeMusicNameAt + 54, 'x', 1},  // inside the music field, after its end
        {kChallengeTilesAt, 0x10, 1},          // tiles from 112
        {kChallengeTileCountAt, 0x01, 1},      // three tiles
        {kChallengeObjectsAt, 0x80, 1},        // objects from 0
        {kChallengeObjectCountAt, 0x01, 1},    // two objects
        {96 + kChallengeTileXAt, 0x01, 0},     // a tile's x
        {96 + kChallengeTileSize + kChallengeTileRailAt, 0x01, 0},
        {128 + kChallengeObjectXAt, 0x01, 0},  // an object's x
        {128 + kChallengeObjectNameAt, 0x01, 0},
        {128 + kChallengeObjectSize + kChallengeObjectParamsAt + 4, 0x01, 0},
        {427, 0x01, 0},  // the last byte of the last object
    };
    for (const Case& c : cases) {
        std::string changed = bytes;
        changed[c.offset] = static_cast<char>(changed[c.offset] ^ c.mask);
        ChallengeResource* challenge = LoadBytes(changed);
        // A checksum that does not match leaves the file loaded and shows up in IsModified alone.
        EXPECT_EQ(challenge->loaded, 1) << "offset " << c.offset;
        EXPECT_EQ(challenge->IsModified(), c.modified) << "offset " << c.offset;
        challenge->Release();
    }
}

TEST(ChallengeResource, VersionOtherThan16IsFatalWithTheFileValueFirst) {
    // The direct neighbours of 16 show that older and newer versions are both refused, and 0
    // stands for a field left blank.
    for (uint32_t version : {15u, 17u, 0u}) {
        ChallengeDef def = SmallLevel();
        def.version = version;
        const std::string bytes = Build(def);
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(64);
                LoadBytes(bytes);
            },
            "ChallengeResource: version mismatch (" + std::to_string(version) + " != 16)");
    }
}

TEST(ChallengeResource, BadTablesAndUnendedNamesAreFatalNamingTheFile) {
    const std::string bytes = Build(SmallLevel());
    std::string longMusic = bytes;
    // Filling the whole field leaves no terminating zero inside it, which is what makes the name
    // too long.
    for (size_t i = 0; i < kChallengeMusicNameSize; ++i) longMusic[kChallengeMusicNameAt + i] = 'm';
    // Object 1 is first turned into a tutorial prompt, because menu names are read for that type
    // of object; on the gold object the overwritten bytes would be plain parameters. Its record
    // starts at 128 + 100 = 228.
    std::string longMenu = Build([] {
        ChallengeDef def = SmallLevel();
        def.objects[1].params = TutorialPromptParams("TutJump", 0);
        return def;
    }());
    for (size_t i = 0; i < kChallengeObjectMenuNameSize; ++i)
        longMenu[128 + kChallengeObjectSize + kChallengeObjectMenuNameAt + i] = 'n';
    struct Case {
        std::string bytes;
        std::string what;
    };
    // The header needs 96 bytes, so 90 are too few. Tiles at 420 would end at 452, past 428. A
    // count of 0x10000001 times 16 wraps to 16, which would seem to fit. Objects at 0xFFFFFFF0
    // plus 300 wrap to 284, which would also seem to fit. Four objects end at 528, and a file of
    // 427 bytes cuts the last object short by one.
    const std::vector<Case> cases = {
        {bytes.substr(0, 90), "header"},
        {PatchU32(bytes, kChallengeTilesAt, 420), "tile table"},
        {PatchU32(bytes, kChallengeTileCountAt, 0xFFFFFFFFu), "tile table"},
        {PatchU32(bytes, kChallengeTileCountAt, 0x10000001u), "tile table"},  // wraps a 32-bit product
        {PatchU32(bytes, kChallengeObjectsAt, 0xFFFFFFF0u), "object table"},
        {PatchU32(bytes, kChallengeObjectCountAt, 4), "object table"},
        {bytes.substr(0, 427), "object table"},
        {longMusic, "music name too long"},
        {longMenu, "menu name too long in object 1"},
    };
    for (const Case& c : cases) {
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(64);
                LoadBytes(c.bytes, "Gameplay/Level1/bad.challenge");
            },
            "ChallengeResource: bad file Gameplay/Level1/bad.challenge (" + c.what + ")");
    }
}
