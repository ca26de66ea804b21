// Character animation files written with the project's writer and loaded
// as the resource manager loads them: the sets in file order with the
// second-model set taken out, the header's fields, the second model from an
// embedded node or from the scene file a clip names, what a bad file ends
// in, and the demo character that the demo character list names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "authoring/CharacterListWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/math/Vector4.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/game/zavuzi/CharacterAnimTestKit.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoCharacterAnims.h"
#include "tools/mkdata/DemoCharacters.h"

namespace {

// Builds character animation files in memory from definitions, then loads or checks the bytes and
// compares the outcome with what was written. The bytes take one of three routes:
// LoadCharanimBytes calls the resource's own Load, CheckCharacterAnimFile hands a fault back as a
// result, and ResourceManager::LoadNow goes by path and needs the resource type registered first.
// A loaded resource belongs to the test, which releases it after any animator using it has been
// cleared. The demo tests check the demo definitions first as plain data, then as files loaded
// with a renderer running.
class CharacterAnimResourceTest : public SceneFileTest {};

// Exact comparison is fine because the tests use values such as 0.5 and 2 that a float holds
// exactly. The file definition gives x and y; z and w have to come out as 0.
bool SameVector(const Vector4& v, float x, float y) { return v.x == x && v.y == y && v.z == 0.0f && v.w == 0.0f; }

}  // namespace

TEST_F(CharacterAnimResourceTest, AWrittenFileGivesItsSetsInFileOrderAndItsHeaderFields) {
    // RigFile has no clips or sets, so every index in the set records below refers to the six
    // clips added here.
    CharanimFileDef file = RigFile();
    file.name = std::string(32, 'n');        // fills the field: no terminator
    file.effectName = std::string(16, 'e');  // likewise
    file.clips = {RigClipRecord("run", 3.0f),
                  RigClipRecord("sprint", 1.0f, 0x80000000u),
                  RigClipRecord("Extras/missing", 1.0f),
                  RigClipRecord("never", 1.0f),
                  RigClipRecord("jump", 2.0f, 0),
                  RigClipRecord(std::string(32, 'k'), 1.0f, 7)};
    // RigSet takes id, first clip and clip count. The second record is the second model's set,
    // over clips 2 and 3. Id 1 appears twice to show that the resource keeps both records apart;
    // joining them by id is left to the animator.
    file.sets = {RigBoxSet(1, 0, 2, 0.5f, 1.0f, 1.0f, 2.0f), RigSet(30, 2, 2), RigSet(2, 4, 1), RigSet(30, 0, 0),
                 RigSet(1, 5, 1)};
    file.sets[0].hasBox = 0x100u;  // any nonzero word has a box
    // With an embedded second model the set 30 record is still taken out,
    // and the scene its clip names (which does not exist) is not loaded.
    file.secondNode = 1;
    file.scale = 0.75f;
    // Each anchor gets its own bone and a different offset component, so swapped anchors or
    // components would show up in the byte comparison below.
    file.anchorBones[0] = 5;
    file.anchorBones[1] = 12;
    file.anchorOffsets[0][1] = -0.25f;
    file.anchorOffsets[1][2] = 0.5f;
    std::string bytes = CharanimBytes(file);
    CharacterAnimResource* resource = LoadCharanimBytes(bytes);
    ASSERT_EQ(resource->loaded, 1);

    // The loader keeps room for a terminator, so a name that fills its field loses the last
    // character: 32 letters become 31, and the 16 of the effect name become 15.
    EXPECT_STREQ(resource->name, std::string(31, 'n').c_str());
    EXPECT_STREQ(resource->effectName, std::string(15, 'e').c_str());
    EXPECT_EQ(resource->scale, 0.75f);
    // The anchors stay in the resource as the raw 32 bytes that end the 124-byte header (92 + 32),
    // in file byte order. Whoever reads them must decode them, as the ReadLE32 calls do for the
    // two bone indices at 0 and 4.
    EXPECT_EQ(std::memcmp(resource->trailAnchors, bytes.data() + 92, 32), 0);
    EXPECT_EQ(ReadLE32(resource->trailAnchors), 5u);
    EXPECT_EQ(ReadLE32(resource->trailAnchors + 4), 12u);

    // All six clips remain, including the two of the removed set. Taking them out would shift the
    // later ones and break the first-clip indices of the other sets.
    ASSERT_EQ(resource->clips.Num(), 6);
    // The loop word is reduced to 0 or 1: both 0x80000000 and 7 load as 1, and only the clip
    // written with 0 does not loop.
    const bool loops[] = {true, true, true, true, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(resource->clips[i].loop, loops[i] ? 1 : 0) << "clip " << i;
    EXPECT_EQ(resource->clips[0].weight, 3.0f);
    EXPECT_STREQ(resource->clips[5].name, std::string(31, 'k').c_str());

    // Set 30 with clips is gone; set 30 without clips is an ordinary set.
    struct Expected {
        int32_t id;
        // Index into the resource's clip array; a set holds a pointer to that element, not clips
        // of its own.
        int first;
        int32_t count;
        bool hasBox;
    } const expected[] = {{1, 0, 2, true}, {2, 4, 1, false}, {30, 0, 0, false}, {1, 5, 1, false}};
    ASSERT_EQ(resource->sets.Num(), 4);
    for (int i = 0; i < 4; ++i) {
        const CharacterAnimSet& set = resource->sets[i];
        EXPECT_EQ(set.id, expected[i].id) << "set " << i;
        EXPECT_EQ(set.clips, resource->clips.Data() + expected[i].first) << "set " << i;
        EXPECT_EQ(set.clipCount, expected[i].count) << "set " << i;
        EXPECT_EQ(set.hasBox != 0, expected[i].hasBox) << "set " << i;
    }
    EXPECT_TRUE(SameVector(resource->sets[0].boxCentre, 0.5f, 1.0f));
    EXPECT_TRUE(SameVector(resource->sets[0].boxSize, 1.0f, 2.0f));

    ASSERT_NE(resource->mainModel, nullptr);
    ASSERT_NE(resource->secondModel, nullptr);
    EXPECT_STREQ(resource->mainModel->GetName(), "hero");
    EXPECT_STREQ(resource->secondModel->GetName(), "wings");
    // The resource holds the only reference until an animator takes part.
    EXPECT_EQ(resource->mainModel->refCount, 1);
    resource->Release();
}

TEST(CharacterAnimSceneFileTest, TheSecondModelSetNamesTheSceneFileOfTheSecondModel) {
    // Starts from the rig scene and replaces its nodes. Each scene gives its model node a
    // different name, so the name found later tells which scene file was really loaded.
    auto sceneWithModel = [](const char* modelName) {
        SceneFileDef scene = RigScene();
        // The first model node record comes after a plain one.
        scene.nodes = {RigNode("top", 1, -1), RigNode(modelName, 2, -1)};
        // Entry 1 of the rig's models and of its skeletons is the "wings" pair, so the node has a
        // skeleton that matches its model.
        scene.nodes[1].model.model = 1;
        scene.nodes[1].model.skeleton = 1;
        return scene;
    };
    SceneFileDef noModels = RigScene();
    noModels.nodes = {RigNode("top", 1, -1)};
    struct Case {
        const char* clip;
        const char* model;  // the second model's node name; null: none
    } const cases[] = {
        {"Extras/plain", "plainModel"},          // ".qzscn" added
        {"Extras/dotted.", "dottedModel"},       // added after the dot
        {"Extras/named.qzscn", "namedModel"},    // loaded as it is
        {"Extras/empty.qzscn", nullptr},         // a scene without model nodes
        {"Characters/case0.charanim", nullptr},  // not a scene: never waited for
    };
    // Path and contents of each character file. They are collected first because the data
    // directory takes all its files at construction.
    std::vector<std::pair<std::string, std::string>> others;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        CharanimFileDef file = RigFile();
        file.clips = {RigClipRecord("Extras/missing", 1.0f), RigClipRecord("run", 1.0f),
                      RigClipRecord(cases[i].clip, 1.0f)};
        // The last set 30 record counts; the first one's scene does not exist.
        file.sets = {RigSet(30, 0, 1), RigSet(1, 1, 1), RigSet(30, 2, 1)};
        // The loop index makes the path, and the load loop below rebuilds the same one. The last
        // case names case0.charanim, which therefore exists but is no scene.
        others.push_back({"Characters/case" + std::to_string(i) + ".charanim", CharanimBytes(file)});
    }
    SceneDataDir dir({{"Extras/plain.qzscn", sceneWithModel("plainModel")},
                      {"Extras/dotted..qzscn", sceneWithModel("dottedModel")},
                      {"Extras/named.qzscn", sceneWithModel("namedModel")},
                      {"Extras/empty.qzscn", noModels}},
                     others);
    // The game start registers the type with the worlds; the players' shutdown takes it away.
    CreateWorlds();
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        std::string name = "Characters/case" + std::to_string(i) + ".charanim";
        auto* resource = static_cast<CharacterAnimResource*>(ResourceManager::LoadNow(name.c_str()));
        ASSERT_EQ(resource->loaded, 1) << cases[i].clip;
        // Both records with id 30 are gone, the one that was overruled as well as the one that
        // counted, which leaves set 1 alone.
        ASSERT_EQ(resource->sets.Num(), 1) << cases[i].clip;
        EXPECT_EQ(resource->sets[0].id, 1);
        if (cases[i].model == nullptr) {
            EXPECT_EQ(resource->secondModel, nullptr) << cases[i].clip;
        } else {
            ASSERT_NE(resource->secondModel, nullptr) << cases[i].clip;
            EXPECT_STREQ(resource->secondModel->GetName(), cases[i].model);
        }
        resource->Release();
    }
    // The type has to stay registered through all the loads above, so the players are shut down
    // only once the last resource has been released.
    ShutdownPlayers();
    EXPECT_EQ(ResourceManager::GetType(kCharacterAnimResourceType), nullptr);
    DestroyWorlds();
}

// The checker is called directly and returns its verdict, so one run can go through many bad
// files, where a real load would end at the first.
TEST_F(CharacterAnimResourceTest, TablesIndicesAndBoxesOutsideTheirBoundsAreRefusedBeforeAnythingIsBuilt) {
    CharanimFileDef good = RigFile();
    good.clips = {RigClipRecord("run", 1.0f), RigClipRecord("jump", 1.0f)};
    good.sets = {RigSet(1, 0, 2), RigBoxSet(2, 1, 1, 0.0f, 1.0f, 0.5f, 2.0f)};
    const std::string bytes = CharanimBytes(good);
    // The unchanged file has to pass; otherwise a refusal below could not be put down to the one
    // value each case changes.
    ASSERT_TRUE(CheckCharacterAnimFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "t").Ok());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Changes one set's clip range before writing. With two clips, first 1 and count 2 ends at 3
    // and is refused, while first 2 and count 0 ends at 2 and is accepted. First 0x7FFFFFFF with
    // count 1 would overflow a signed 32-bit sum.
    auto withSet = [&](int set, int32_t first, int32_t count) {
        CharanimFileDef file = good;
        file.sets[set].firstClip = first;
        file.sets[set].clipCount = count;
        return CharanimBytes(file);
    };
    // Only set 1 has a box, so box faults are reported with index 1.
    auto withBox = [&](float cx, float cy, float w, float h) {
        CharanimFileDef file = good;
        file.sets[1] = RigBoxSet(2, 1, 1, cx, cy, w, h);
        return CharanimBytes(file);
    };
    // The rig scene has nodes 0 to 2: two models, then the plain "marker". Node 3 is thus the
    // first index past the end, and node 2 is in range but of the wrong kind.
    auto withNodes = [&](int32_t main, int32_t second) {
        CharanimFileDef file = good;
        file.mainNode = main;
        file.secondNode = second;
        return CharanimBytes(file);
    };
    // Lets cases aim at the end of the file: a clip table at size - 40 has room for one 40-byte
    // record where two are counted, and a scene offset equal to size leaves no bytes for a scene.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;  // null: accepted
        // Position of the faulty set in the file, not its id; -1 where the fault lies outside the
        // sets.
        int32_t index;
    } const cases[] = {
        {"short header", bytes.substr(0, 100), "header", -1},
        {"negative clip count", PatchU32(bytes, 16, 0xFFFFFFFFu), "clip table", -1},
        {"clip table past the end", PatchU32(bytes, 12, size - 40), "clip table", -1},
        {"set count past the end", PatchU32(bytes, 24, 0x7FFFFFFFu), "set table", -1},
        {"negative set count", PatchU32(bytes, 24, 0x80000000u), "set table", -1},
        {"set clips past the clip array", withSet(0, 1, 2), "clips of set", 0},
        {"negative first clip", withSet(1, -1, 1), "clips of set", 1},
        {"negative clip count of a set", withSet(1, 1, -1), "clips of set", 1},
        {"first clip far out", withSet(0, 0x7FFFFFFF, 1), "clips of set", 0},
        {"no clips at the end of the array", withSet(1, 2, 0), nullptr, -1},
        {"zero width", withBox(0.0f, 1.0f, 0.0f, 2.0f), "box of set", 1},
        {"negative height", withBox(0.0f, 1.0f, 0.5f, -2.0f), "box of set", 1},
        {"NaN height", withBox(0.0f, 1.0f, 0.5f, nan), "box of set", 1},
        {"infinite width", withBox(0.0f, 1.0f, inf, 2.0f), "box of set", 1},
        {"NaN centre", withBox(0.0f, nan, 0.5f, 2.0f), "box of set", 1},
        {"zero size without a box",
         [&] {
             // Set 0 has no box, so its size is not checked: the zero width refused for set 1
             // passes here.
             CharanimFileDef file = good;
             file.sets[0].size[0] = 0.0f;
             return CharanimBytes(file);
         }(),
         nullptr, -1},
        {"scene offset at the end", PatchU32(bytes, 76, size), "scene offset", -1},
        {"main node past the scene", withNodes(3, -1), "main model node", -1},
        {"negative main node", withNodes(-1, -1), "main model node", -1},
        {"main node not a model", withNodes(2, -1), "main model node", -1},
        {"second node past the scene", withNodes(0, 3), "second model node", -1},
        {"second node not a model", withNodes(0, 2), "second model node", -1},
    };
    for (const Case& c : cases) {
        ReadResult result =
            CheckCharacterAnimFile(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), "t");
        if (c.what == nullptr) {
            EXPECT_TRUE(result.Ok()) << c.name << ": " << result.what;
            continue;
        }
        EXPECT_EQ(result.status, ReadStatus::kBadData) << c.name;
        EXPECT_STREQ(result.what, c.what) << c.name;
        EXPECT_EQ(result.index, c.index) << c.name;
    }
}

TEST_F(CharacterAnimResourceTest, ABadFileIsFatalNamingTheClassAndTheFile) {
    CharanimFileDef file = RigFile();
    file.clips = {RigClipRecord("run", 1.0f)};
    file.sets = {RigSet(1, 0, 1)};
    std::string bytes = CharanimBytes(file);
    struct Case {
        std::string bytes;
        // In the second case 124 is the header, 40 the single clip record and 8 the place of the
        // clip count within a set record, so the patched word is at byte 172.
        const char* message;
    } const cases[] = {
        {PatchU32(bytes, 4, 114), "Character Anim Resource: version mismatch (114 != 115)"},
        {PatchU32(bytes, 124 + 40 + 8, 2),  // set 0's clip count: 2 clips of a 1-clip array
         "Character Anim Resource: bad file hero.charanim (clips of set 0)"},
    };
    for (const Case& c : cases) {
        ExpectFatalRun(
            [&] {
                // LoadCharanimBytes allocates a record in the database, which has to be set up
                // inside the run before the load.
                ResourceManager::GetDatabase().Init(64);
                LoadCharanimBytes(c.bytes);
            },
            c.message);
    }
}

TEST(CharacterAnimDemoTest, TheDemoCharacterListNamesLoadableCharacterFiles) {
    CharlistFileDef list = DemoCharacterList();
    ASSERT_EQ(list.characters.size(), 1u);
    ASSERT_EQ(list.characters[0].costumes.size(), 2u);
    // Every set the player plays has a clip of the model; the ids without a
    // name (9 and 10) are never played.
    std::vector<int32_t> playerSets;
    // Gives 27 ids: 0 to 28 without the two unnamed ones. The second model's set, 30, is not asked
    // for.
    for (int32_t id = 0; id <= 28; ++id)
        if (id != 9 && id != 10) playerSets.push_back(id);
    for (int costume = 0; costume < 2; ++costume) {
        CharanimFileDef def = DemoCharacterAnim(costume);
        const std::string path = list.characters[0].costumes[costume].animationName;
        // The path in the list and the name in the definition come from separate functions, and
        // the game finds the file only if they agree.
        EXPECT_EQ(path, std::string("Characters/") + def.name + ".charanim");
        EXPECT_FALSE(def.effectName.empty());
        EXPECT_EQ(def.anchorBones[0], 5u);
        EXPECT_EQ(def.anchorBones[1], 12u);
        ASSERT_EQ(def.scene.models.size(), 1u);
        // Anchor bone 12 is an index, so the model needs at least 13 bones for it to exist.
        EXPECT_GE(def.scene.models[0].bones.size(), 13u);
        ASSERT_EQ(def.scene.skeletons.size(), 1u);
        EXPECT_EQ(def.scene.skeletons[0].bones.size(), def.scene.models[0].bones.size());
        std::string bytes = CharanimBytes(def);
        ASSERT_TRUE(CheckCharacterAnimFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "demo").Ok());
        for (int32_t id : playerSets) {
            bool found = false;
            // A record with the right id but no clips does not count, since there would be nothing
            // to play.
            for (const CharanimSetDef& set : def.sets) found = found || (set.id == id && set.clipCount > 0);
            EXPECT_TRUE(found) << "set " << id << " of costume " << costume;
        }
    }
}

namespace {
class CharacterAnimDemoDataTest : public DemoDataTest {};
}  // namespace

TEST_F(CharacterAnimDemoDataTest, TheDemoCharacterLoadsFromTheDemoDataAndFindsEveryClip) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // LoadNow can only create the resource once its type is known. This test registers the
        // type itself and does not create the worlds for it.
        CharacterAnimResource::RegisterType();
        const CharlistFileDef list = DemoCharacterList();
        for (const CharlistCostumeDef& costume : list.characters[0].costumes) {
            auto* resource =
                static_cast<CharacterAnimResource*>(ResourceManager::LoadNow(costume.animationName.c_str()));
            GL_CHECK(resource->loaded == 1 && resource->mainModel != nullptr);
            GL_CHECK(resource->mainModel->GetSkeleton() != nullptr &&
                     resource->mainModel->GetSkeleton()->GetBoneCount() >= 13);
            GL_CHECK_EQ(ReadLE32(resource->trailAnchors), 5);
            GL_CHECK_EQ(ReadLE32(resource->trailAnchors + 4), 12);
            GL_CHECK(resource->effectName[0] != '\0');
            CharacterAnimator animator;
            animator.Load(*resource);
            // An entry whose name matches no bone clip has -1 in channel0Clip, so this catches a
            // clip name in the file that the model's skeleton lacks.
            for (const CharacterAnimSet& set : resource->sets)
                for (int k = 0; k < set.clipCount; ++k) GL_CHECK(animator.GetEntry(set.id, k).channel0Clip >= 0);
            animator.Play(1, 0);
            GL_CHECK(animator.GetCurrentEntry() != nullptr && animator.HasCurrentBox());
            // The animator holds references to the resource's nodes, so it lets go of them before
            // the resource is released.
            animator.Clear();
            resource->Release();
        }
        CharacterAnimResource::UnregisterType();
        StopRenderer();
    }));
}
