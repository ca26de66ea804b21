#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "authoring/SceneFileWriter.h"
#include "engine/scene/SceneResource.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/GearsBoss.h"
#include "game/bosses/NatureBoss.h"
#include "game/bosses/SkyBoss.h"
#include "game/bosses/WatersBoss.h"
#include "game/levels/CallTrace.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/SpiralChallenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/levels/LevelsTestSupport.h"

namespace {

// The levels in the creation test share these same bytes, so a difference in boss there comes from
// the world and level indices and not from the file.
std::string ChallengeBytes() {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildChallengeFile(ChallengeDef(), &bytes, &error)) << error;
    return bytes;
}

std::string BareScene() {
    SceneFileDef def;
    SceneNodeDef node;
    node.name = "bare";
    def.nodes.push_back(node);
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildSceneFile(def, &bytes, &error)) << error;
    return bytes;
}

// The list outlives a test, so SetUp has to clear it. Being reachable without an object lets the
// plain function Record serve as the trace callback.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Record(const char* call) { Calls().push_back(call); }

// The casts drop fractions, so a tempo of 160 with 4 beats to the bar reads "160/4 running".
std::string ClockState() {
    const BeatClock& clock = *GetGameBeatClock();
    return std::to_string(static_cast<int>(clock.GetBpm())) + "/" +
           std::to_string(static_cast<int>(clock.GetBeatsPerBar())) + (clock.IsRunning() ? " running" : " stopped");
}

// A level that records its operations into the same list as the world's
// steps, with what the world had done by then.
class RecordingChallenge : public Challenge {
public:
    RecordingChallenge(int world, int level) : Challenge(world, level, nullptr) {}
    // Recorded so that a test sees the moment the world deletes the level it owns.
    ~RecordingChallenge() override { Record("~Challenge"); }

    void Setup() override { Record("Setup"); }
    // Samples the world's state in the middle of StartChallenge, which shows what was done before
    // the level's start and what was still to come. Record 3 is the last of the four whose keys
    // the test sets.
    void Start() override {
        Record("Start");
        const RunRecord& run = *GetRunRecord(3);
        Calls().push_back("at start: exit " + std::to_string(World::GetExitLevel()) + "/" +
                          std::to_string(World::GetExitWorld()) + ", keys " + std::to_string(run.GetKeyTotal()) +
                          (RunStats::IsActive() ? ", statistics active, " : ", statistics inactive, ") + ClockState());
    }
    // Unlike the other overrides, this one goes on to the base class, after noting whether the
    // statistics were already folded.
    void End() override {
        Record("End");
        Calls().push_back(RunStats::IsActive() ? "at end: statistics active" : "at end: statistics folded");
        Challenge::End();
    }
    void Unload() override { Record("Unload"); }
    // std::to_string prints six decimals, so a dt of 0.5 is recorded as "Animate 0.500000".
    void Animate(float dt) override { Calls().push_back("Animate " + std::to_string(dt)); }
    void Restart(const float* position) override { Calls().push_back("Restart " + std::to_string(position[0])); }
    void Finish() override { Record("Finish"); }
};

class WorldChallengeTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSaveGameData(*SaveGame::GetData());
        CreateWorlds();
        CreateRunRecords();
        CreateGameBeatClock();
        RunStats::Init();
        Calls().clear();
    }
    // The trace is removed first so that the cleanup is not recorded. FlushLevel leaves the
    // statistics inactive but adds the level's time to the save data, so the save data is reset
    // last.
    void TearDown() override {
        SetCallTrace(nullptr);
        GetGameBeatClock()->Stop();
        RunStats::Reset();
        RunStats::FlushLevel();
        DestroyRunRecords();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        World::SetExitLevel(-1);
        World::SetExitWorld(-1);
        ResetSaveGameData(*SaveGame::GetData());
    }

    // The index must be set before GetCurrentWorld is called, as that picks the world. Levels
    // count from 0 here.
    static World& Enter(int world, int level) {
        SetCurrentWorldIndex(world);
        World& w = *GetCurrentWorld();
        w.SetLevelIndex(level);
        return w;
    }
};

TEST_F(WorldChallengeTest, CreateChallengeBuildsABossOnlyOnTheBossLevelsOfTheMainWorlds) {
    const struct {
        int world;
        int level;
        int bossWorld;  // -1: no boss
    } cases[] = {
        {0, 19, 0},  {1, 19, 1}, {2, 19, 2},  {3, 19, 3},  {4, 19, 4},
        {0, 18, -1}, {3, 0, -1}, {4, 18, -1}, {5, 19, -1}, {6, 19, -1},
    };
    // Each level's files, and the worlds' backgrounds.
    std::vector<std::pair<std::string, std::string>> files;
    // File names count levels from 1, so level 19 is written as the folder number followed by
    // "-20".
    auto addLevel = [&files](int world, int level) {
        const std::string folder = std::to_string(GetWorldLevelFolder(world));
        const std::string name = folder + "-" + std::to_string(level + 1);
        files.push_back({"Gameplay/Level" + folder + "/" + name + ".challenge", ChallengeBytes()});
        files.push_back({"Models/Level" + folder + "/" + name + ".qzscn", BareScene()});
    };
    for (const auto& c : cases) addLevel(c.world, c.level);
    // Not in the table: this level is for the replacement check at the end.
    addLevel(1, 4);
    for (int world = 0; world < 7; ++world)
        if (const char* background = GetWorldBackgroundScene(world)) files.push_back({background, BareScene()});
    LevelsDataDir dir(files);
    SceneResource::RegisterType();
    RegisterChallengeResourceType();

    for (const auto& c : cases) {
        World& world = Enter(c.world, c.level);
        world.CreateChallenge();
        Challenge* challenge = world.GetChallenge();
        ASSERT_NE(challenge, nullptr);
        EXPECT_EQ(challenge->GetWorldIndex(), c.world);
        EXPECT_EQ(challenge->GetLevelIndex(), c.level);
        EXPECT_EQ(challenge->GetBackgroundSceneName(), GetWorldBackgroundScene(c.world));
        EXPECT_FALSE(world.IsLevelComplete());
        // Only the Gears boss level winds round a spiral, for its spiral beats.
        EXPECT_EQ(dynamic_cast<SpiralChallenge*>(challenge) != nullptr, c.world == 4 && c.level == 19)
            << c.world << "." << c.level;
        LevelBoss* boss = challenge->GetBoss();
        if (c.bossWorld < 0) {
            EXPECT_EQ(boss, nullptr) << c.world << "." << c.level;
        } else {
            ASSERT_NE(boss, nullptr) << c.world << "." << c.level;
            EXPECT_EQ(boss->GetWorldIndex(), c.bossWorld);
            // The classes stand in the order of their worlds, so the index doubles as the expected
            // world: for world 1 only entry 1, WatersBoss, may be true.
            const bool isClass[5] = {
                dynamic_cast<SkyBoss*>(boss) != nullptr, dynamic_cast<WatersBoss*>(boss) != nullptr,
                dynamic_cast<NatureBoss*>(boss) != nullptr, dynamic_cast<CyberBoss*>(boss) != nullptr,
                dynamic_cast<GearsBoss*>(boss) != nullptr};
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(isClass[k], k == c.bossWorld) << "world " << c.world << " class " << k;
        }
        challenge->Unload();
    }

    // A second challenge of a world replaces the first.
    World& world = Enter(1, 4);
    // No call trace is set in this test, so the destructor's entry alone shows that
    // CreateChallenge deleted the old challenge, without ending or unloading it first.
    world.SetChallenge(new RecordingChallenge(1, 4));
    world.CreateChallenge();
    EXPECT_EQ(Calls(), std::vector<std::string>{"~Challenge"});
    EXPECT_EQ(world.GetChallenge()->GetLevelIndex(), 4);
    LevelsDataDir::Pump();
    world.GetChallenge()->Unload();
    world.SetChallenge(nullptr);
    // The worlds still hold challenges from the table; they are dropped while the resource types
    // are registered and the data directory exists.
    for (int w = 0; w < 7; ++w) GetWorld(w)->SetChallenge(nullptr);
    UnregisterChallengeResourceType();
    SceneResource::UnregisterType();
}

TEST_F(WorldChallengeTest, StartAndEndRunTheirStepsInOrder) {
    World& world = Enter(3, 19);
    auto* challenge = new RecordingChallenge(3, 19);
    auto* boss = new CyberBoss();
    boss->SaveCheckpoint();
    challenge->SetBoss(boss);
    world.SetChallenge(challenge);
    // The exit, the keys, the tempo and the boss's checkpoint all get values that a start must
    // replace, so a skipped step shows up.
    World::SetExitLevel(5);
    World::SetExitWorld(2);
    for (int p = 0; p < 4; ++p) GetRunRecord(p)->SetKeyTotal(3);
    GetGameBeatClock()->SetTempo(100.0f, 3.0f);
    GetGameBeatClock()->Start();
    SetCallTrace(Record);

    world.StartChallenge();
    // Names such as "Challenge::Setup" come from the trace just before the call, and the bare
    // "Setup" from the level itself. The level starts with the exit and keys already cleared, but
    // still on the old 100/3 clock and with inactive statistics; both change only after its Start.
    const std::vector<std::string> started = {
        "Challenge::Setup",  "Setup",           "LevelBoss::ClearCheckpoint",
        "ClearExitOverride", "ClearKeyTotals",  "SoundManager::StartLevelMusic",
        "Challenge::Start",  "Start",           "at start: exit -1/-1, keys 0, statistics inactive, 100/3 running",
        "RunStats::Reset",   "SetRichPresence", "GameBeatClock::Start",
    };
    EXPECT_EQ(Calls(), started);
    EXPECT_FALSE(boss->HasCheckpoint());
    for (int p = 0; p < 4; ++p) EXPECT_EQ(GetRunRecord(p)->GetKeyTotal(), 0) << p;
    EXPECT_TRUE(RunStats::IsActive());
    EXPECT_EQ(ClockState(), "160/4 running");
    EXPECT_EQ(GetGameBeatClock()->GetElapsedTime(), 0.0);

    // These two seconds count as level time but reach the save data only when the level ends, so
    // the total read next is the one before folding.
    world.UpdateChallenge(2.0f);
    const float levelSeconds = SaveGame::GetStatistics()->levelSeconds;
    Calls().clear();
    world.EndChallenge();
    // The flush comes before the write so that the saved data includes this level, and the music
    // and clock stop only once the challenge is deleted.
    const std::vector<std::string> ended = {
        "RunStats::FlushLevel", "SaveGame::Write", "Challenge::End",  "End",        "at end: statistics folded",
        "Challenge::Unload",    "Unload",          "DeleteChallenge", "~Challenge", "SoundManager::StopLevelMusic",
        "GameBeatClock::Stop",
    };
    EXPECT_EQ(Calls(), ended);
    EXPECT_EQ(world.GetChallenge(), nullptr);
    EXPECT_FALSE(RunStats::IsActive());
    EXPECT_FALSE(GetGameBeatClock()->IsRunning());
    EXPECT_FLOAT_EQ(SaveGame::GetStatistics()->levelSeconds, levelSeconds + 2.0f) << "the level's time folded in";
}

TEST_F(WorldChallengeTest, WithoutABossTheStartSkipsItsCheckpointAndWithoutAChallengeNothingStarts) {
    World& world = Enter(5, 2);
    SetCallTrace(Record);
    // With the trace on, an empty list means the start returned before its first traced step.
    world.StartChallenge();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(GetGameBeatClock()->IsRunning());

    world.SetChallenge(new RecordingChallenge(5, 2));
    world.StartChallenge();
    // Entry 0 is the trace's "Challenge::Setup". With a boss, entry 2 would be
    // "LevelBoss::ClearCheckpoint".
    EXPECT_EQ(Calls().at(1), "Setup");
    EXPECT_EQ(Calls().at(2), "ClearExitOverride");
}

TEST_F(WorldChallengeTest, RestartsClearTheExitOverrideAndAFinishCountsInTheStatistics) {
    World& world = Enter(2, 6);
    world.SetChallenge(new RecordingChallenge(2, 6));
    world.StartChallenge();
    Calls().clear();

    World::SetExitLevel(4);
    World::SetExitWorld(1);
    const float position[4] = {12.5f, 3.0f, 0.0f, 1.0f};
    world.RestartChallenge(position);
    EXPECT_EQ(World::GetExitLevel(), -1);
    EXPECT_EQ(World::GetExitWorld(), -1);

    // Set again because the restart has just cleared both, and the finish must clear them by
    // itself.
    World::SetExitLevel(4);
    World::SetExitWorld(1);
    world.FinishChallenge();
    EXPECT_EQ(World::GetExitLevel(), -1);
    EXPECT_EQ(World::GetExitWorld(), -1);
    EXPECT_EQ(RunStats::GetFinishes(), 1u);

    world.UpdateChallenge(0.5f);
    EXPECT_FLOAT_EQ(RunStats::GetLevelTime(), 0.5f);
    // Flushing makes the statistics inactive, so the next 0.25 s still animates the level but
    // leaves the level time at 0.5 rather than 0.75.
    RunStats::FlushLevel();
    world.UpdateChallenge(0.25f);
    EXPECT_FLOAT_EQ(RunStats::GetLevelTime(), 0.5f) << "inactive statistics keep their time";
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Restart 12.500000", "Finish", "Animate 0.500000", "Animate 0.250000"}));
}

}  // namespace
