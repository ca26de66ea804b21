// The level being played, over written files: which files Load asks for,
// what Setup builds with and without the near environment, how the objects
// are placed for each player, what a restart, a finish, the end and the
// unload do to the managers and the boss, and the tile records' faults.

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <string>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "authoring/EffectsFileWriter.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/BeatTemplate.h"
#include "game/bosses/LevelBoss.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/SceneQuadtree.h"
#include "game/levels/play/Challenge.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "tests/game/levels/play/ChallengeTestSupport.h"
#include "tests/support/FatalChild.h"

namespace {

// The code writes small level, scene, effects and library files in memory, opens them as the data
// directory and drives a Challenge through its life: Load, a pump of the loads, Setup, Start,
// Restart, Finish, End and Unload. The helpers build scenes whose nodes sit on either side of each
// rule that Setup applies, so the lists of child names show which nodes moved. OpenLevel has to
// run before Ready, and an environment library, where a test wants one, goes in between. A boss
// that logs its calls shows in what order the challenge drives it and the beat managers.
std::string ChallengeBytes(const ChallengeDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildChallengeFile(def, &bytes, &error)) << error;
    return bytes;
}

// Parameters and spawn time keep their defaults; a test that needs them sets them on the returned
// object.
ChallengeObjectDef Object(const char* name, int32_t x, int32_t y = 0, int32_t difficulty = 0) {
    ChallengeObjectDef object;
    object.name = name;
    object.x = x;
    object.y = y;
    object.difficulty = difficulty;
    return object;
}

// The record's name carries no folder: "Gameplay/Level5/5-3.challenge" is known as
// "5-3.challenge".
const char* NameOf(Resource* resource) { return resource->GetDatabaseRecord()->name; }

// A background: one model node.
std::string ModelScene() {
    SceneFileDef def;
    def.models.push_back(ModelFileDef());
    SceneNodeDef top = PlainNode("backdrop", -1);
    top.type = 2;
    def.nodes.push_back(top);
    return SceneBytes(def);
}

// The log lives outside the boss because its last entry is written by the boss's destructor. It
// lasts for the whole process, so a test clears it before use.
std::vector<std::string>& BossLog() {
    static std::vector<std::string> log;
    return log;
}

// Notes each call with what player 0's beat manager still holds.
class RecordingBoss : public LevelBoss {
public:
    RecordingBoss() : LevelBoss(0) {}
    ~RecordingBoss() override { BossLog().push_back("deleted"); }
    void Setup() override { Note("Setup"); }
    void Abort() override { Note("Abort"); }
    void Reset() override { Note("Reset"); }
    void Finish() override { Note("Finish"); }
    // The empty overrides leave no entry, so the exact log comparisons say nothing about whether
    // they are called.
    void Update(float) override {}
    void Render(SceneNode*) override {}
    void SaveCheckpoint() override {}
    void RestoreCheckpoint() override { Note("RestoreCheckpoint"); }
    void ClearCheckpoint() override {}
    // The test sets the field to choose whether a restart finds a checkpoint to restore.
    bool HasCheckpoint() const override { return checkpoint; }
    void PauseSound() override { Note("PauseSound"); }
    void ResumeSound() override { Note("ResumeSound"); }

    bool checkpoint = false;

private:
    // The number after the call is the length of player 0's spawn queue at that moment, or 0
    // without a manager. "Abort 1" therefore means that the queue had not yet been emptied when
    // the boss was aborted.
    void Note(const char* call) {
        BeatManager* manager = GetBeatManager(0);
        const size_t queued = manager != nullptr ? manager->GetSpawnQueue().size() : 0;
        BossLog().push_back(std::string(call) + " " + std::to_string(queued));
    }
};

// The level scene: "level" with the scenery "near" first; below it a
// ground, a lamp model with three attachment points, a mid node named in
// capitals, a node on the mid distance and one beyond it; then "other".
std::string LevelScene() {
    SceneFileDef def;
    ModelFileDef model;
    model.bounds[3] = 1.0f;
    def.models.push_back(model);
    // A node's second argument is its parent's index in this list, so "near" is node 1 and its
    // five children name 1. A node put in before them would shift these numbers.
    def.nodes.push_back(PlainNode("level", -1));
    def.nodes.push_back(PlainNode("near", 0));
    def.nodes.push_back(PlainNode("ground", 1));
    SceneNodeDef lamp = PlainNode("lamp", 1);
    lamp.type = 2;
    // One name has the prefix but no effect behind it, one has the effect's name without the
    // prefix, and only the last has both.
    for (const char* point : {"efx_Missing", "Glow", "efx_Glow"}) {
        SceneAttachmentDef attachment;
        attachment.name = point;
        lamp.model.attachments.push_back(attachment);
    }
    def.nodes.push_back(lamp);
    // The capitals check that the name's prefix is matched without regard to case. The node has no
    // distance of its own, so only the name can move it.
    def.nodes.push_back(PlainNode("MID_hills", 1));
    // This node sits exactly on the mid distance of 40 and the next one half a unit beyond, which
    // pins the comparison as strictly greater.
    def.nodes.push_back(PlainNode("edge", 1, 40.0f));
    def.nodes.push_back(PlainNode("far", 1, 40.5f));
    def.nodes.push_back(PlainNode("other", 0));
    return SceneBytes(def);
}

// Variant 0 with a camera (unless without), variant 1 with mid distance 40,
// both for world 0 level 0.
EnvironmentLibraryDef Environment(bool withNear, bool withCamera = true) {
    EnvironmentLibraryDef def;
    // Entries refer to these nodes by index: 1 is "sky" and 2 is "nearby". The camera is appended
    // as node 3 under "sky", so leaving it out shifts nothing.
    def.scene.nodes = {PlainNode("top", -1), PlainNode("sky", 0), PlainNode("nearby", 0)};
    SceneNodeDef camera = PlainNode("skyCamera", 1);
    camera.type = 4;
    if (withCamera) def.scene.nodes.push_back(camera);
    EnvironmentEntryDef far;
    far.node = 1;
    def.entries.push_back(far);
    if (withNear) {
        EnvironmentEntryDef near;
        near.variant = 1;
        near.node = 2;
        near.midDistance = 40.0f;
        def.entries.push_back(near);
    }
    return def;
}

// The single effect has no content; its name is all that the lamp's attachment points are matched
// against.
std::string Effects() {
    EffectsFileDef def;
    def.effects = {{"Glow", {}}};
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildEffectsFile(def, &bytes, &error)) << error;
    return bytes;
}

// Lists direct children only, in child order, so the comparisons also check that the order is
// kept.
std::vector<std::string> ChildNames(const SceneNode* node) {
    std::vector<std::string> names;
    for (int i = 0; i < node->GetChildCount(); ++i) names.push_back(node->GetChild(i)->GetName());
    return names;
}

// A tile body carries one fixture for each box of its kind, so the count tells which library's
// tile was used. The body must not be null.
int FixtureCount(b2Body* body) {
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) ++count;
    return count;
}

class ChallengeTest : public ChallengeLevelTest {
protected:
    // A level 1-1 of world 0: tiles, scene, background, effects and world library.
    void OpenLevel(const ChallengeDef& level, DataFiles more = {}) {
        // The argument is a copy, so the level's files are added to the caller's own. If the
        // caller brings a level1 beat library, Open leaves out the empty one it would otherwise
        // write.
        more.push_back({"Gameplay/Level1/1-1.challenge", ChallengeBytes(level)});
        more.push_back({"Models/Level1/1-1.qzscn", LevelScene()});
        more.push_back({"Models/Level1/cloud_bg.qzscn", ModelScene()});
        more.push_back({"Effects/Levels/level1.qzefx", Effects()});
        Open(more);
        SetCurrentWorldIndex(0);
    }
    // Loaded and set up.
    Challenge& Ready(Challenge& challenge) {
        // Load only asks for the files and the pump brings them in. Setup builds from what has
        // arrived; without the pump it would find no challenge file and place nothing.
        challenge.Load();
        LevelsDataDir::Pump();
        challenge.Setup();
        return challenge;
    }
};

}  // namespace

// Three names follow the folder while the effects follow the world. World 3, level 2 reads "5-3"
// and the level5 beat library from folder 5, but takes "level4.qzefx", its own index plus one. The
// level6 effects are a decoy for code that adds one to the folder instead.
TEST_F(ChallengeTest, LoadNamesTheLevelByFolderAndTheEffectsByWorld) {
    // World 3 keeps its levels in folder 5; its effects are the fourth world's.
    Open({{"Gameplay/Level5/5-3.challenge", ChallengeBytes(ChallengeDef())},
          {"Models/Level5/5-3.qzscn", BareScene()},
          {"Effects/Levels/level4.qzefx", Effects()},
          {"Effects/Levels/level6.qzefx", Effects()},
          {"Gameplay/Beats/level5.beatlib", BeatLibraryBytes({{"Cyber", 21}})},
          {"Gameplay/Level4/4-1.challenge", ChallengeBytes(ChallengeDef())},
          {"Models/Level4/4-1.qzscn", BareScene()},
          {"Models/Level4/techno_bg.qzscn", BareScene()},
          {"Gameplay/Beats/level4.beatlib", BeatLibraryBytes({})}});
    SetCurrentWorldIndex(3);
    {
        Challenge challenge(3, 2, nullptr);
        challenge.Load();
        LevelsDataDir::Pump();
        EXPECT_STREQ(NameOf(challenge.GetChallengeResource()), "5-3.challenge");
        EXPECT_STREQ(NameOf(challenge.GetLevelScene()), "5-3.qzscn");
        ASSERT_NE(challenge.GetLevelEffects(), nullptr);
        EXPECT_STREQ(NameOf(challenge.GetLevelEffects()), "level4.qzefx");
        EXPECT_EQ(challenge.GetBackgroundScene(), nullptr);
        // The four managers get the world's library whether or not their players are active.
        for (int p = 0; p < 4; ++p) EXPECT_NE(GetBeatManager(p)->GetWorldLibrary(3), nullptr) << p;
        // The record is named "Cyber", so this also checks that template names are found
        // regardless of case.
        EXPECT_EQ(GetBeatManager(0)->FindTemplate("cyber")->GetType(), 21);
        challenge.Unload();
    }
    // World 4 uses folder 4 and would take "level5.qzefx", which does not exist.
    SetCurrentWorldIndex(4);
    Challenge challenge(4, 0, "Models/Level4/techno_bg.qzscn");
    challenge.Load();
    LevelsDataDir::Pump();
    EXPECT_STREQ(NameOf(challenge.GetChallengeResource()), "4-1.challenge");
    // A missing effects file gives null and is not an error. The level4 effects do exist, so null
    // also shows that the folder number was not used for the name.
    EXPECT_EQ(challenge.GetLevelEffects(), nullptr);
    ASSERT_NE(challenge.GetBackgroundScene(), nullptr);
    EXPECT_STREQ(NameOf(challenge.GetBackgroundScene()), "techno_bg.qzscn");
    challenge.Unload();
}

TEST_F(ChallengeTest, SetupWithTheNearEnvironmentSplitsTheMidLayerAndAttachesTheEffects) {
    ChallengeDef level;
    // A tile is its number, x, y and whether it is a rail. Numbers start at 1 and count within
    // their own list, so the third tile is rail kind 1 and not box kind 1.
    level.tiles = {{1, 0, 0, false}, {2, 16, -1, false}, {1, 20, 0, true}};
    OpenLevel(level);
    InstallEnvironment(Environment(true));
    Challenge challenge(0, 0, nullptr);
    Ready(challenge);

    // Camera 0 follows the far environment's camera.
    EnvironmentEntry* far = challenge.GetEnvironmentEntry(0);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(GetCamera(0)->GetSceneNode(), far->cameraNode);
    ASSERT_NE(challenge.GetEnvironmentEntry(1), nullptr);

    SceneNode* level0 = challenge.GetLevelNode();
    ASSERT_NE(level0, nullptr);
    EXPECT_EQ(ChildNames(level0), (std::vector<std::string>{"near", "other"}));
    // "MID_hills" left by its name and "far" because 40.5 exceeds 40, while "edge" at exactly 40
    // stayed. Those left keep their order.
    EXPECT_EQ(ChildNames(level0->GetChild(0)), (std::vector<std::string>{"ground", "lamp", "edge"}));
    ASSERT_NE(challenge.GetMidNode(), nullptr);
    EXPECT_STREQ(challenge.GetMidNode()->GetName(), "mid");
    EXPECT_EQ(ChildNames(challenge.GetMidNode()), (std::vector<std::string>{"MID_hills", "far"}));
    ASSERT_NE(challenge.GetNearQuadtree(), nullptr);
    ASSERT_NE(challenge.GetMidQuadtree(), nullptr);
    ASSERT_NE(challenge.GetNearQuadtree()->GetItemSet(), nullptr);
    // The plain nodes "ground" and "edge" are not items of the tree, although they are still
    // children of the near node.
    EXPECT_EQ(challenge.GetNearQuadtree()->GetItemSet()->items.Num(), 1) << "the lamp";

    // Only "efx_Glow" names an effect of the level's effects.
    SceneNode* lamp = level0->GetChild(0)->GetChild(1);
    EXPECT_EQ(lamp->GetEffectCount(), 1);

    // The tiles: main library, bodies pointing at their own records, the rail.
    ASSERT_EQ(challenge.GetTileCount(), 3);
    for (int i = 0; i < 3; ++i) {
        TileInstance& tile = challenge.GetTile(i);
        EXPECT_EQ(tile.userData.base.kind, kPhysicsLevelTile);
        // The body reaches its tile through a pointer into the tile's own record. If the tiles
        // were moved or copied after their bodies were made, the pointers would still aim at the
        // old records.
        EXPECT_EQ(tile.userData.base.object, &tile);
        EXPECT_EQ(tile.userData.tileIndex, i);
        if (i < 2) {
            ASSERT_NE(tile.body, nullptr) << i;
            EXPECT_EQ(GetPhysicsUserData(tile.body), &tile.userData.base);
            EXPECT_EQ(FixtureCount(tile.body), 1);
        } else {
            EXPECT_EQ(tile.body, nullptr) << "a rail tile has no box";
        }
    }
    EXPECT_FLOAT_EQ(challenge.GetTile(1).body->GetPosition().y, -1.0f);
    // The rail tile has no body of its own but adds one rail to the global list, and that rail has
    // a body by the end of Setup.
    ASSERT_EQ(GetLevelRailList()->GetCount(), 1);
    EXPECT_NE(GetLevelRailList()->GetFirst()->body, nullptr) << "the rails are finished";
    challenge.Unload();
}

TEST_F(ChallengeTest, WithoutTheNearEnvironmentTheLevelNodeStaysWholeAndRetroWorldsTakeTheirOwnTiles) {
    ChallengeDef level;
    level.tiles = {{1, 0, 0, false}};
    // These extra files serve the second half of the test: world 5 keeps its levels in folder 6.
    OpenLevel(level, {{"Gameplay/Level6/6-1.challenge", ChallengeBytes(level)},
                      {"Models/Level6/6-1.qzscn", LevelScene()},
                      {"Models/Level6/retroBack.qzscn", ModelScene()},
                      {"Gameplay/Beats/level6.beatlib", BeatLibraryBytes({})}});
    InstallEnvironment(Environment(false, false));
    Challenge challenge(0, 0, nullptr);
    Ready(challenge);
    // Without a camera node in the environment the game camera follows nothing and its lens is
    // orthographic.
    EXPECT_EQ(GetCamera(0)->GetSceneNode(), nullptr);
    EXPECT_TRUE(GetCamera(0)->GetLens()->orthographic);
    ASSERT_NE(challenge.GetLevelNode(), nullptr);
    EXPECT_EQ(ChildNames(challenge.GetLevelNode()->GetChild(0)).size(), 5u) << "nothing moved";
    // The lamp and the Glow effect are both there, yet nothing is attached: this step depends on
    // the near environment too.
    EXPECT_EQ(challenge.GetLevelNode()->GetChild(0)->GetChild(1)->GetEffectCount(), 0);
    EXPECT_EQ(challenge.GetMidNode(), nullptr);
    EXPECT_EQ(challenge.GetNearQuadtree(), nullptr);
    EXPECT_EQ(challenge.GetMidQuadtree(), nullptr);
    EXPECT_EQ(FixtureCount(challenge.GetTile(0).body), 1);
    challenge.Unload();

    // World 5's tile 1 is the retro library's, of two boxes.
    SetCurrentWorldIndex(5);
    Challenge retro(5, 0, "Models/Level6/retroBack.qzscn");
    Ready(retro);
    ASSERT_EQ(retro.GetTileCount(), 1);
    // Tile number 1 had one box in world 0 and has two here, so the same number was looked up in
    // the other library.
    EXPECT_EQ(FixtureCount(retro.GetTile(0).body), 2);
    EXPECT_NE(retro.GetBackgroundModel().GetRoot(), nullptr) << "background bound";
    retro.Unload();

    // No challenge file read: nothing to place.
    Challenge empty(0, 0, nullptr);
    // Setup without a Load before it has to come through with no tiles and no level node.
    empty.Setup();
    EXPECT_EQ(empty.GetTileCount(), 0);
    EXPECT_EQ(empty.GetLevelNode(), nullptr);
}

TEST_F(ChallengeTest, ATileNumberOutsideItsListIsAFatalErrorNamingTheFileAndRecord) {
    // The first tile of each run is valid, so the faulty one is the second record, which the
    // message calls tile 1 because records count from zero. Number 0 lies below the first valid
    // number and 3 just past the two box kinds. Number 2 would do for a box tile, so the last case
    // shows that the rail flag picks the list.
    const struct {
        ChallengeTileDef tile;
        const char* message;
    } cases[] = {
        {{0, 0, 0, false}, "Challenge: bad file 1-1.challenge (tile 1: number 0 outside the tile list of 2)"},
        {{3, 0, 0, false}, "Challenge: bad file 1-1.challenge (tile 1: number 3 outside the tile list of 2)"},
        {{2, 0, 0, true}, "Challenge: bad file 1-1.challenge (tile 1: number 2 outside the rail list of 1)"},
    };
    for (const auto& c : cases) {
        ExpectFatalRun(
            [&] {
                ChallengeDef level;
                level.tiles = {{1, 0, 0, false}, c.tile};
                OpenLevel(level);
                Challenge challenge(0, 0, nullptr);
                Ready(challenge);
            },
            c.message);
    }
}

TEST_F(ChallengeTest, StartPlacesEachObjectForTheActivePlayersOfItsDifficulty) {
    ChallengeDef level;
    ChallengeObjectDef treasure = Object("Treasure", 30);
    treasure.params = TreasureParams(7);
    // This object is also of type 19 and comes later, yet the treasure index stays 7: a name that
    // begins with "secret", in whatever case, does not set it.
    ChallengeObjectDef secret = Object("SECRETstash", 31);
    secret.params = TreasureParams(9);
    ChallengeObjectDef end = Object("LevelEnd", 46, 2);
    end.params = EndSequenceParams(0, 2, 0);
    end.spawnTime = 4.5f;
    // There are two starts and two ends, and the later of each gives the position: 5, 3 and 46, 2.
    // The second key is in lower case and still counts.
    level.objects = {Object("LevelStart", 2, 1),
                     Object("LevelStart", 5, 3),
                     Object("Gold", 8, 1),
                     Object("Gold", 8, 2),
                     Object("Gold", 10, 1),
                     Object("Key", 12),
                     Object("key", 13),
                     Object("Gold", 14, 1, 2),
                     treasure,
                     secret,
                     Object("LevelEnd", 40),
                     end};
    DataFiles files = {{"Gameplay/Beats/level1.beatlib", BeatLibraryBytes({{"LevelStart", 29},
                                                                           {"Gold", 18},
                                                                           {"Key", 43},
                                                                           {"Treasure", 19},
                                                                           {"SecretStash", 19},
                                                                           {"LevelEnd", 30}})}};
    for (bool gold : {true, false}) {
        std::string bytes = ChallengeBytes(level);
        // Flipping one bit of the stored checksum makes the file differ from its checksum without
        // changing what the level holds.
        if (!gold) bytes[kChallengeChecksumAt] ^= 1;  // a changed file blocks the results
        files.push_back({"Gameplay/Level1/1-1.challenge", bytes});
        files.push_back({"Models/Level1/1-1.qzscn", BareScene()});
        Open(files);
        // Only the beat library is kept, so the next pass can add its own level and scene without
        // listing the same paths twice.
        files.resize(1);
        SetCurrentWorldIndex(0);
        Tuning::DebugEnableGold = gold;
        Play(0, 0);
        Play(2, 2);
        Challenge challenge(0, 0, nullptr);
        Ready(challenge);
        challenge.Start();

        EXPECT_FLOAT_EQ(challenge.GetStartX(), 5.0f);
        EXPECT_FLOAT_EQ(challenge.GetStartY(), 3.0f);
        EXPECT_FLOAT_EQ(challenge.GetEndX(), 46.0f);
        EXPECT_FLOAT_EQ(challenge.GetEndY(), 2.0f);
        for (int p = 0; p < 4; ++p) {
            const RunRecord& run = *GetRunRecord(p);
            const bool active = p == 0 || p == 2;
            const std::list<BeatSpawnRequest>& queue = GetBeatManager(p)->GetSpawnQueue();
            // All twelve objects go to player 2 at difficulty 2. Player 0 at difficulty 0 misses
            // the coin of difficulty 2 and gets eleven, and the inactive players get none.
            EXPECT_EQ(queue.size(), active ? (p == 2 ? 12u : 11u) : 0u) << p;
            EXPECT_EQ(run.GetKeyTotal(), active ? 2 : 0) << p;
            EXPECT_EQ(run.GetTreasureIndex(), active ? 7 : -1) << p;
            // Coins at 8, 8, 10 (and 14 for the harder player) count their distinct x.
            EXPECT_EQ(run.GetGoldTotal(), !gold || !active ? 0 : (p == 2 ? 3 : 2)) << p;
            // Blocking applies to all four run records, including those of inactive players.
            EXPECT_EQ(run.AreResultsBlocked(), !gold) << p;
            if (!active) continue;
            std::vector<std::pair<int, int>> coins;
            for (const BeatSpawnRequest& request : queue) {
                EXPECT_EQ(request.flag, 1);
                if (request.beatTemplate->GetType() == 18)
                    coins.push_back({request.params.GetInt(1), request.params.GetInt(2)});
            }
            // The first number is how many distinct x were counted before the coin, the second how
            // many coins came before it. The second coin at 8 gives 1, 1; the coin at 10 still
            // finds one earlier x and gives 1, 2; the coin at 14 finds two and gives 2, 3. Turning
            // gold off zeroes the total but leaves these numbers alone.
            std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 1}, {1, 2}};
            if (p == 2) expected.push_back({2, 3});
            EXPECT_EQ(coins, expected) << p;
            // The queue keeps the file's order, so its last request is the second end.
            const BeatSpawnRequest& last = queue.back();
            EXPECT_EQ(last.beatTemplate->GetType(), 30);
            EXPECT_FLOAT_EQ(last.spawnTime, 4.5f);
            EXPECT_EQ(last.params.type, 30);
            EXPECT_EQ(last.params.GetInt(2), 2) << "the record's params";
        }
        EXPECT_FALSE(challenge.IsLevelComplete());
        challenge.End();
        challenge.Unload();
        Close();
        // The run records outlive Close, so they are cleared by hand. Otherwise the 7 from the
        // first pass could satisfy the treasure check of the second.
        for (int p = 0; p < 4; ++p) GetRunRecord(p)->ResetForLevel();
        GetRunRecord(0)->SetTreasureIndex(-1);
        GetRunRecord(2)->SetTreasureIndex(-1);
    }
}

TEST_F(ChallengeTest, RestartFinishEndAndUnloadDriveTheManagersAndTheBoss) {
    ChallengeDef level;
    level.tiles = {{1, 0, 0, false}};
    ChallengeObjectDef later = Object("Block", 10);
    // The clocks in this test stay far below 50, so the block remains in the queue and each logged
    // call can show a count of 1.
    later.spawnTime = 50.0f;  // stays queued
    level.objects = {later};
    OpenLevel(level, {{"Gameplay/Beats/level1.beatlib", BeatLibraryBytes({{"Block", 21}})}});
    InstallEnvironment(Environment(true));
    Play(0, 0);
    Play(3, 0);
    BossLog().clear();
    // The challenge is on the heap so that it can be deleted before the pools are destroyed, at
    // the end of the test.
    auto* challenge = new Challenge(0, 0, "Models/Level1/cloud_bg.qzscn");
    auto* boss = new RecordingBoss();
    // The challenge takes over the boss, and End deletes it; the test must not delete it as well.
    challenge->SetBoss(boss);
    Ready(*challenge);
    challenge->Start();
    // The count of 1 shows that the boss is set up only after the objects have been queued.
    EXPECT_EQ(BossLog(), std::vector<std::string>{"Setup 1"});

    auto runClocks = [] {
        for (int p = 0; p < 4; ++p) GetBeatManager(p)->Update(3.0f);
    };
    auto clocks = [] {
        std::vector<uint64_t> c;
        for (int p = 0; p < 4; ++p) c.push_back(GetBeatManager(p)->GetSpawnClock());
        return c;
    };
    runClocks();
    ASSERT_EQ(clocks(), (std::vector<uint64_t>{3, 3, 3, 3}));
    const float position[4] = {8.0f, 0.0f, 0.0f, 1.0f};
    challenge->Restart(position);
    // Players 0 and 3 are active and go back to 0. The other two keep their 3, since a restart
    // leaves their managers alone.
    EXPECT_EQ(clocks(), (std::vector<uint64_t>{0, 3, 3, 0})) << "only the active players'";
    boss->checkpoint = true;
    challenge->Restart(position);
    runClocks();
    challenge->Finish();
    // The second restart and three more seconds give 3, 6, 6, 3, and Finish then resets the active
    // two.
    EXPECT_EQ(clocks(), (std::vector<uint64_t>{0, 6, 6, 0}));
    challenge->Pause();
    challenge->Resume();
    // Both restarts reset the boss, but only the second, with the checkpoint flag set, restores
    // one, and it does so after the reset.
    EXPECT_EQ(BossLog(), (std::vector<std::string>{"Setup 1", "Reset 1", "Reset 1", "RestoreCheckpoint 1", "Finish 1",
                                                   "PauseSound 1", "ResumeSound 1"}));

    // The boss is gone before the managers drop their beats.
    challenge->End();
    EXPECT_EQ(BossLog().back(), "deleted");
    EXPECT_EQ(BossLog().at(BossLog().size() - 2), "Abort 1");
    EXPECT_EQ(challenge->GetBoss(), nullptr);
    // A level without a boss counts as having its boss done.
    EXPECT_TRUE(challenge->IsBossDone());
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(GetBeatManager(p)->GetSpawnQueue().empty()) << p;

    // Unload leaves nothing held: with the pools gone every resource dies.
    const ResourceId ids[] = {challenge->GetChallengeResource()->id, challenge->GetLevelScene()->id,
                              challenge->GetBackgroundScene()->id, challenge->GetLevelEffects()->id};
    SceneNode* levelNode = challenge->GetLevelNode();
    // The extra reference keeps the node alive through Unload, so its count can be read
    // afterwards. A count of 1 is the test's own, meaning that the challenge let go of its share.
    levelNode->AddRef();
    challenge->Unload();
    EXPECT_EQ(levelNode->refCount, 1);
    levelNode->Release();
    EXPECT_EQ(challenge->GetLevelNode(), nullptr);
    EXPECT_EQ(challenge->GetMidNode(), nullptr);
    EXPECT_EQ(challenge->GetNearQuadtree(), nullptr);
    EXPECT_EQ(challenge->GetTileCount(), 0);
    EXPECT_EQ(challenge->GetEnvironmentEntry(1), nullptr);
    EXPECT_EQ(challenge->GetBackgroundModel().GetRoot(), nullptr);
    EXPECT_EQ(challenge->GetLevelMusic(), nullptr);
    for (int p = 0; p < 4; ++p) {
        // Unload takes the world's library from all four managers but leaves the common one, which
        // does not belong to the level.
        EXPECT_EQ(GetBeatManager(p)->GetWorldLibrary(0), nullptr) << p;
        EXPECT_NE(GetBeatManager(p)->GetCommonLibrary(), nullptr) << p;
    }
    delete challenge;
    // The pools still hold the resources after the challenge is gone, so they are destroyed before
    // the lookups. A resource found after that would mean that the challenge had leaked a
    // reference.
    DestroyGameResourcePools();
    for (ResourceId id : ids) EXPECT_EQ(ResourceManager::GetResource(id), nullptr);
}
