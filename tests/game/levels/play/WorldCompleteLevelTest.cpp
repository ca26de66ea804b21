/*
 * Checks what World::CompleteLevel changes at the end of a level: player 0's score, the screen's
 * pending notices, unlocked levels, worlds and characters, boss achievements and the saved result.
 * The fixture builds worlds, run records and player modes on top of the save fixture, and Play
 * puts a world into a level with a prepared run. A test then sets the exit override, completes the
 * level and compares what is unlocked before and after. Worlds, records, the override and the
 * screen are all global, so TearDown has to put them back for the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/PlayerMode.h"
#include "tests/game/save/SaveFixture.h"
#include "tests/support/CapturedLog.h"

namespace {

// What a run brings to the level's end.
enum class RunKind { kPlain, kPerfect, kPerfectPlus };

class WorldCompleteLevelTest : public SaveFixture {
protected:
    // The worlds must exist before Play can select one. Difficulty 1 is also the slot from which
    // the tests read back the results of worlds 0 to 4.
    void SetUp() override {
        SaveFixture::SetUp();
        CreateWorlds();
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        SaveGame::SetDifficulty(1);
        // Only the screen's notices: no level behind it.
        Screen().SetServices(&m_noLevel);
        // Start drops notices still pending from an earlier run, so that a notice seen later comes
        // from the completion under test.
        Screen().Start();
    }
    // The screen is restarted while its services are still set, and lets go of them before the
    // fixture that owns them is destroyed.
    void TearDown() override {
        Screen().Start();
        Screen().SetServices(nullptr);
        DestroyRunRecords();
        CreatePlayerModesWithoutEffects();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        // The exit override is static in World, so destroying the worlds does not clear it. Left
        // set, it would unlock levels in a later test.
        World::SetExitLevel(-1);
        World::SetExitWorld(-1);
        SaveFixture::TearDown();
    }

    static GameScreen& Screen() { return *static_cast<GameScreen*>(GetScreen(kMenuGame)); }

    // Owned by the fixture while the screen keeps a pointer to it, hence the SetServices(nullptr)
    // in TearDown.
    GameScreenServices m_noLevel;

    // Not zero, so that a bonus must be added to the score and cannot simply replace it.
    static constexpr int32_t kBaseScore = 5000;

    // The level being played in world.level, with players 0 and 1 at the end
    // of the same run.
    static World& Play(int world, int level, RunKind run) {
        // CompleteLevel works on the world's own level index and challenge, so both are set on the
        // world selected here.
        SetCurrentWorldIndex(world);
        World& w = *GetCurrentWorld();
        w.SetLevelIndex(level);
        // A completed challenge ignores further completions, so each call to Play supplies a new
        // one. That is what lets a test complete the same level several times.
        w.SetChallenge(new Challenge(world, level, nullptr));
        for (int p = 0; p < 2; ++p) {
            RunRecord& r = *GetRunRecord(p);
            r.ResetForLevel();
            // The total comes before the gold because SetGold clamps to it, and ResetForLevel has
            // just made it 0. With 9 of 10 pieces the run misses Perfect by one; with 10 of 10 it
            // qualifies.
            r.SetGoldTotal(10);
            r.SetGold(run == RunKind::kPlain ? 9 : 10);
            r.SetScore(kBaseScore);
            // Ring 5 (7000) outside Perfect+, ring 6 (10000) inside.
            r.SetTargetOffset(run == RunKind::kPerfectPlus ? 0.5f : 1.5f);
            // Level 5 is the top mode. In a lower one, full gold would still not make an ordinary
            // level Perfect.
            GetPlayerMode(p)->level = 5;
        }
        return w;
    }

    using Levels = std::vector<std::pair<int, int>>;
    // Lists pairs in ascending world and level order, so the difference between two lists can be
    // compared directly with an expected list.
    static Levels UnlockedLevels() {
        Levels levels;
        for (int w = 0; w < 7; ++w)
            for (int l = 0; l < 20; ++l)
                if (SaveGame::IsLevelUnlocked(w, l)) levels.emplace_back(w, l);
        return levels;
    }
    static std::vector<int> UnlockedWorlds() {
        std::vector<int> worlds;
        for (int w = 0; w < 7; ++w)
            if (SaveGame::IsWorldUnlocked(w)) worlds.push_back(w);
        return worlds;
    }
    // Keeps the items of after that before lacks, in after's order. An item that disappeared is
    // not reported.
    template <class T>
    static std::vector<T> Added(const std::vector<T>& before, const std::vector<T>& after) {
        std::vector<T> added;
        for (const T& item : after)
            if (std::find(before.begin(), before.end(), item) == before.end()) added.push_back(item);
        return added;
    }
    // The boss of world w grants achievement 9 + w, for example 12 for world 3. Other achievements
    // are filtered out so that they cannot disturb the comparison.
    static std::vector<int> BossAchievements() {
        std::vector<int> granted;
        for (int a : Achievements())
            if (a >= 9 && a <= 13) granted.push_back(a);
        return granted;
    }
};

// Each row is one completion with everything it should change; empty lists mean that nothing new
// may appear.
TEST_F(WorldCompleteLevelTest, CompletingALevelAddsItsBonusesSetsItsNoticesAndUnlocksWhatFollows) {
    const int32_t plus = Tuning::XScoreBonusPerfectPlus;
    const struct Case {
        const char* name;
        int world;
        int level;
        RunKind run;
        // -1 means no override, whatever exitWorld holds.
        int exitLevel;
        // -1 means the world being played, so exit level 5 from world 2 unlocks 2-5.
        int exitWorld;
        bool specialDone;     // the special level completed before, at difficulty 2
        bool characterOwned;  // the level's character unlocked before
        int32_t bonus;        // added to player 0's score
        bool keyPalace;
        bool characterNotice;
        Levels levels;            // newly unlocked
        std::vector<int> worlds;  // newly unlocked
        std::vector<int> achievements;
    } cases[] = {
        {"plain run", 0, 3, RunKind::kPlain, -1, -1, false, false, 0, false, false, {}, {}, {}},
        {"Perfect", 0, 3, RunKind::kPerfect, -1, -1, false, false, 7000, false, false, {}, {}, {}},
        {"Perfect+", 1, 3, RunKind::kPerfectPlus, -1, -1, false, false, 10000 + plus, false, false, {}, {}, {}},
        {"special level first time", 0, 10, RunKind::kPlain, -1, -1, false, false, 0, true, false, {}, {}, {}},
        {"special level again", 0, 10, RunKind::kPlain, -1, -1, true, false, 0, false, false, {}, {}, {}},
        {"character level", 0, 15, RunKind::kPlain, -1, -1, false, false, 0, false, true, {}, {}, {}},
        {"character owned", 0, 15, RunKind::kPlain, -1, -1, false, true, 0, false, false, {}, {}, {}},
        // Every run of a boss level is Perfect: ring 5 gives 7000.
        {"boss of world 0", 0, 19, RunKind::kPlain, -1, -1, false, false, 7000, false, false, {{1, 0}}, {1}, {9}},
        {"boss of world 3", 3, 19, RunKind::kPlain, -1, -1, false, false, 7000, false, false, {{4, 0}}, {4}, {12}},
        {"boss of world 4", 4, 19, RunKind::kPlain, -1, -1, false, false, 7000, false, false, {}, {}, {13}},
        {"boss ignores the exit", 2, 19, RunKind::kPlain, 7, 2, false, false, 7000, false, false, {{3, 0}}, {3}, {11}},
        {"exit in this world", 2, 4, RunKind::kPlain, 5, -1, false, false, 0, false, false, {{2, 5}}, {}, {}},
        {"exit to another world", 2, 4, RunKind::kPlain, 7, 1, false, false, 0, false, false, {{1, 7}}, {}, {}},
        {"exit level -1", 2, 4, RunKind::kPlain, -1, 3, false, false, 0, false, false, {}, {}, {}},
        {"retro level", 5, 3, RunKind::kPerfectPlus, -1, -1, false, false, 0, false, false, {}, {}, {}},
        {"retro boss level", 6, 19, RunKind::kPerfectPlus, -1, -1, false, false, 0, false, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand for every case, so that unlocks and notices of one row do not reach the
        // next. The framework's own calls surround the loop, so SetUp and TearDown must each bear
        // running twice in a row.
        SetUp();
        World& world = Play(c.world, c.level, c.run);
        World::SetExitLevel(c.exitLevel);
        World::SetExitWorld(c.exitWorld);
        // The level is played at difficulty 1, so this shows that a completion at another
        // difficulty already counts as done for the notice.
        if (c.specialDone) SaveGame::MarkLevelCompleted(c.world, c.level, 2);
        if (c.characterOwned) SaveGame::UnlockCharacter(2);
        // Taken after the preparations above, so that only what CompleteLevel unlocks counts as
        // new.
        const Levels levelsBefore = UnlockedLevels();
        const std::vector<int> worldsBefore = UnlockedWorlds();
        const bool characterBefore = SaveGame::IsCharacterUnlocked(2);

        world.CompleteLevel(true);

        EXPECT_TRUE(world.IsLevelComplete());
        EXPECT_EQ(GetRunRecord(0)->GetScore(), kBaseScore + c.bonus);
        EXPECT_EQ(GetRunRecord(1)->GetScore(), kBaseScore) << "only player 0's run gets the bonuses";
        EXPECT_EQ(Screen().IsKeyPalacePending(), c.keyPalace);
        EXPECT_EQ(Screen().IsCharacterUnlockPending(), c.characterNotice);
        // Character 2 belongs to level 0-15: it is unlocked there whether or not it was owned,
        // while the notice appears only if it is new.
        EXPECT_EQ(SaveGame::IsCharacterUnlocked(2), characterBefore || (c.world == 0 && c.level == 15));
        EXPECT_EQ(Added(levelsBefore, UnlockedLevels()), c.levels);
        EXPECT_EQ(Added(worldsBefore, UnlockedWorlds()), c.worlds);
        EXPECT_EQ(BossAchievements(), c.achievements);
        // Results of the retro worlds, 5 and 6, are read from slot 0 and those of the others from
        // the current difficulty.
        EXPECT_EQ(SaveGame::GetLevelResult(c.world, c.level, c.world >= 5 ? 0 : 1)->completed, 1)
            << "the result is recorded";
        TearDown();
    }
}

// Level 0-15 with a Perfect+ run and an exit gives the first completion a bonus, a character and
// an unlock, so a repeat of any of them would show.
TEST_F(WorldCompleteLevelTest, ASecondCompletionDoesNothing) {
    World& world = Play(0, 15, RunKind::kPerfectPlus);
    World::SetExitLevel(16);
    world.CompleteLevel(true);
    const int32_t score = GetRunRecord(0)->GetScore();
    // Without these two checks the test would also pass if the first completion had done nothing.
    ASSERT_GT(score, kBaseScore);
    ASSERT_TRUE(SaveGame::IsLevelUnlocked(0, 16));
    const std::string image = ImageBytes();
    const size_t achievements = Achievements().size();
    Screen().Start();

    // A different exit, so that a second unlock would change the save image instead of repeating
    // the first.
    World::SetExitLevel(17);
    world.CompleteLevel(true);
    EXPECT_EQ(GetRunRecord(0)->GetScore(), score);
    EXPECT_EQ(ImageBytes(), image) << "recorded and unlocked once";
    EXPECT_EQ(Achievements().size(), achievements);
    EXPECT_FALSE(Screen().IsCharacterUnlockPending());

    // Without a challenge there is nothing to complete.
    world.SetChallenge(nullptr);
    world.CompleteLevel(true);
    // The level was completed above, yet it no longer reads as complete once its challenge is
    // gone.
    EXPECT_FALSE(world.IsLevelComplete());
    EXPECT_EQ(ImageBytes(), image);
}

TEST_F(WorldCompleteLevelTest, TheEndBonusesStopAtTheLargestScore) {
    World& world = Play(1, 2, RunKind::kPerfectPlus);
    // The ring bonus alone is 10000, far more than the 100 points left, so a plain 32-bit addition
    // would overflow.
    GetRunRecord(0)->SetScore(INT32_MAX - 100);
    world.CompleteLevel(true);
    EXPECT_EQ(GetRunRecord(0)->GetScore(), INT32_MAX);
}

TEST_F(WorldCompleteLevelTest, AnExitOverrideNamingNoLevelOfTheGameUnlocksNothingAndIsLogged) {
    // Valid worlds are 0 to 6 and valid levels 0 to 19, so each row breaks one limit, some by one
    // and some by a huge number.
    const struct {
        int level;
        int world;
    } cases[] = {{5, 7}, {5, 9}, {5, 1000000}, {20, -1}, {31, 2}, {2000000000, 6}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.level) + " of world " + std::to_string(c.world);
        World& world = Play(2, 4, RunKind::kPlain);
        World::SetExitLevel(c.level);
        World::SetExitWorld(c.world);
        const Levels before = UnlockedLevels();
        std::string image;
        {
            CapturedLog log;
            world.CompleteLevel(true);
            // The log names the world the override resolves to, so -1 is reported as world 2, the
            // one being played.
            const int named = c.world < 0 ? 2 : c.world;
            EXPECT_EQ(CapturedLog::Count("World: level 2-4 names exit level " + std::to_string(c.level) + " of world " +
                                         std::to_string(named) + ", which does not exist; nothing unlocked"),
                      1)
                << name << "\n"
                << CapturedLog::Text();
        }
        EXPECT_EQ(UnlockedLevels(), before) << name;
        // UnlockedLevels stops at world 6, so an unlock written beyond it, such as 9-5, has to be
        // looked for separately.
        for (int w = 7; w < 10; ++w)
            for (int l = 0; l < 20; ++l) EXPECT_FALSE(SaveGame::IsLevelUnlocked(w, l)) << name;
    }
    // The last level of the last world is still one of the game's.
    World& world = Play(2, 4, RunKind::kPlain);
    World::SetExitLevel(19);
    World::SetExitWorld(6);
    world.CompleteLevel(true);
    EXPECT_TRUE(SaveGame::IsLevelUnlocked(6, 19));
}

}  // namespace
