// The level results screen on player 0's run record: the order of its
// counting steps, the counting and the score figure, skipping, the choice
// and where the screen goes afterwards. Without its menu file the screen
// stands an empty menu in, so every widget and animation counts as missing
// (the intro and the outro end at once). Sounds are recorded as they are
// asked for; the screen asks for the next screen through the switch hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ErrorBox.h"
#include "engine/platform/Events.h"
#include "engine/platform/PlatformServices.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/LevelTable.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/ChallengeEnd1PScreen.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/WorldMapScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"

namespace {

constexpr int kKeyReturn = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyJ = 74;
constexpr int kKeyK = 75;

std::vector<int> g_sounds;  // event indices, in request order
void RecordSound(const SoundPlayRequest& request) { g_sounds.push_back(request.eventIndex); }
std::vector<MenuId> g_switches;
void RecordSwitch(MenuId id) { g_switches.push_back(id); }

uint32_t g_modeLevel = 1;
bool ModeLevelOf(int, uint32_t* level) {
    *level = g_modeLevel;
    return true;
}
bool OnlyPlayer0(int player) { return player == 0; }

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = 7;
    event.key = key;
    return event;
}

// What a finished run brought.
struct RunFacts {
    int32_t base = 0;
    int32_t gold = 0;
    int32_t goldTotal = 10;
    int32_t goldBonus = 0;
    uint32_t modeLevel = 1;  // 1..5: pluses 0..4
    int32_t plusBonus = 0;
    int32_t treasureIndex = 0;
    int32_t treasureBonus = 0;
    int32_t keys = 0;
    int32_t keyTotal = 0;
    int32_t keyBonus = 0;
    bool specialDone = false;
    float targetOffset = kNoTargetOffset;
};

class ChallengeEnd1PScreenTest : public SoundManagerTest {
protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        m_facts = EditPlayerFacts();
        EditPlayerFacts().getModeLevel = ModeLevelOf;
        EditPlayerFacts().isActive = OnlyPlayer0;
        ResetSaveGameDefaults();
        OpenWorldRegistry();
        SetCurrentWorldIndex(0);
        SetCurrentLevelIndex(3);
        SetAlternateExitTaken(false);
        CreateRunRecords();
        SoundManager::SetPlayObserver(RecordSound);
        SetScreenSwitcher(RecordSwitch);
        g_sounds.clear();
        g_switches.clear();
    }
    void TearDown() override {
        m_screen.Stop();
        SetScreenSwitcher(nullptr);
        SoundManager::SetPlayObserver(nullptr);
        DestroyRunRecords();
        SetCurrentWorldIndex(-1);
        CloseWorldRegistry();
        EditPlayerFacts() = m_facts;
        SoundManagerTest::TearDown();
    }

    // Player 0's record for the run; the score is the base plus every bonus.
    static void Record(const RunFacts& run) {
        g_modeLevel = run.modeLevel;
        RunRecord* record = GetRunRecord(0);
        record->SetGoldTotal(run.goldTotal);
        record->SetGold(run.gold);
        record->AddBonusPoints(kBonusGold, run.goldBonus);
        record->AddBonusPoints(kBonusModeUps, run.plusBonus);
        record->SetTreasureIndex(run.treasureIndex);
        record->AddBonusPoints(kBonusTreasure, run.treasureBonus);
        record->SetKeyTotal(run.keyTotal);
        record->SetKeys(run.keys);
        record->AddBonusPoints(kBonusKeys, run.keyBonus);
        record->SetTargetOffset(run.targetOffset);
        if (run.specialDone) {
            const int world = GetCurrentWorldIndex();
            SaveGame::MarkLevelCompleted(world, FindWorldSpecialLevel(world)->level, 0);
        }
        record->SetScore(run.base + run.goldBonus + run.plusBonus + run.treasureBonus + run.keyBonus +
                         record->GetPerfectBonus() + record->GetPerfectPlusBonus() + record->GetTargetBonus());
    }
    static int32_t FullScore() { return GetRunRecord(0)->GetScore(); }

    // Updates until the step is reached (at most limit updates); the number taken.
    int UpdateUntil(ResultsStep step, int limit = 2000) {
        int updates = 0;
        while (m_screen.GetStep() != step && updates < limit) {
            m_screen.Update(kStep);
            ++updates;
        }
        return updates;
    }
    // The steps entered from Start to Choice, each once as it was entered.
    std::vector<ResultsStep> Steps() {
        std::vector<ResultsStep> steps = {m_screen.GetStep()};
        for (int i = 0; i < 2000 && m_screen.GetStep() != kResultsChoice; ++i) {
            m_screen.Update(kStep);
            if (m_screen.GetStep() != steps.back()) steps.push_back(m_screen.GetStep());
        }
        return steps;
    }
    static int Ticks() {
        int ticks = 0;
        for (int sound : g_sounds)
            for (SoundId tick = 17; tick <= 24; ++tick)
                if (sound == SoundIdToEvent(tick)) ++ticks;
        return ticks;
    }
    static int Count(SoundId sound) {
        int count = 0;
        for (int event : g_sounds) count += event == SoundIdToEvent(sound) ? 1 : 0;
        return count;
    }

    ChallengeEnd1PScreen m_screen;
    PlayerFacts m_facts;
};

constexpr ResultsStep kP = kResultsPause;

template <typename Fill>
RunFacts RunOf(Fill fill) {
    RunFacts run;
    fill(run);
    return run;
}

}  // namespace

// Which counting steps a run enters: always in the fixed order, a pause
// after each, Choice last; a step whose condition fails is never entered.
TEST_F(ChallengeEnd1PScreenTest, EntersTheCountingStepsOfTheRunInOrder) {
    const struct {
        const char* name;
        RunFacts run;
        std::vector<ResultsStep> steps;
    } cases[] = {
        {"nothing", {}, {kResultsIntro, kResultsScore, kP, kResultsChoice}},
        {"gold",
         RunOf([](RunFacts& r) {
             r.base = 100;
             r.gold = 3;
             r.goldBonus = 30;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsGold, kP, kResultsChoice}},
        {"pluses",
         RunOf([](RunFacts& r) {
             r.modeLevel = 3;
             r.plusBonus = 200;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsPluses, kP, kResultsChoice}},
        {"treasure",
         RunOf([](RunFacts& r) {
             r.treasureIndex = 2;
             r.treasureBonus = 500;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsTreasure, kP, kResultsChoice}},
        {"treasure in the level, not taken",
         RunOf([](RunFacts& r) { r.treasureIndex = 2; }),
         {kResultsIntro, kResultsScore, kP, kResultsChoice}},
        {"key, special level done",
         RunOf([](RunFacts& r) {
             r.keys = 1;
             r.keyTotal = 1;
             r.keyBonus = 50;
             r.specialDone = true;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsKey, kP, kResultsChoice}},
        {"key, special level not done",
         RunOf([](RunFacts& r) {
             r.keys = 1;
             r.keyTotal = 1;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsChoice}},
        {"gold and key",
         RunOf([](RunFacts& r) {
             r.gold = 2;
             r.goldBonus = 20;
             r.keys = 1;
             r.keyTotal = 1;
             r.specialDone = true;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsGold, kP, kResultsKey, kP, kResultsChoice}},
        {"perfect",
         RunOf([](RunFacts& r) {
             r.base = 5000;
             r.gold = 10;
             r.goldBonus = 100;
             r.modeLevel = 5;
             r.plusBonus = 400;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsGold, kP, kResultsPluses, kP, kResultsPerfect, kP, kResultsChoice}},
        {"everything",
         RunOf([](RunFacts& r) {
             r.base = 5000;
             r.gold = 10;
             r.goldBonus = 100;
             r.modeLevel = 5;
             r.plusBonus = 400;
             r.treasureIndex = 1;
             r.treasureBonus = 500;
             r.keys = 1;
             r.keyTotal = 1;
             r.keyBonus = 50;
             r.specialDone = true;
             r.targetOffset = 0.5f;
         }),
         {kResultsIntro, kResultsScore, kP, kResultsGold, kP, kResultsPluses, kP, kResultsTreasure, kP, kResultsKey, kP,
          kResultsPerfect, kP, kResultsChoice}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DestroyRunRecords();
        CreateRunRecords();
        ResetSaveGameDefaults();
        Record(c.run);
        m_screen.Start();
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(m_screen.GetShownScore(), FullScore()) << "the figure ends on the run's score";
        m_screen.Stop();
    }
}

// A pause lasts half a second of updates and is never cut without a skip.
TEST_F(ChallengeEnd1PScreenTest, PausesHalfASecondBetweenSteps) {
    Record(RunOf([](RunFacts& r) {
        r.gold = 1;
        r.goldBonus = 10;
    }));
    m_screen.Start();
    UpdateUntil(kResultsPause);
    EXPECT_FLOAT_EQ(m_screen.GetPauseTime(), kResultsPauseTime);
    const int updates = UpdateUntil(kResultsGold);
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 31);
}

// Step sizes: a target of 60 or more in about 60 updates, a small one by
// ones, 0 or less at once; one tick per update, cycling through 17..24.
TEST_F(ChallengeEnd1PScreenTest, CountsTheBaseScoreInStepsByItsSize) {
    const struct {
        int32_t base;
        int32_t stepSize;
        int updates;
    } cases[] = {{120, 2, 60},    {59, 1, 59}, {60, 1, 60}, {6000, 100, 60},
                 {6001, 100, 61}, {1, 1, 1},   {0, 1, 1},   {-40, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        DestroyRunRecords();
        CreateRunRecords();
        GetRunRecord(0)->SetScore(0);
        // A negative base: the bonus counters exceed the score.
        if (c.base < 0)
            GetRunRecord(0)->AddBonusPoints(kBonusGold, -c.base);
        else
            Record(RunOf([&](RunFacts& r) { r.base = c.base; }));
        m_screen.Start();
        UpdateUntil(kResultsScore);
        ASSERT_EQ(m_screen.GetStep(), kResultsScore);
        EXPECT_EQ(m_screen.GetStepSize(0), c.stepSize);
        EXPECT_EQ(m_screen.GetTarget(0), c.base);
        g_sounds.clear();
        const int firstTick = m_screen.GetTickIndex();
        const int updates = UpdateUntil(kResultsPause);
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(m_screen.GetShownScore(), std::max(c.base, 0));
        ASSERT_EQ(static_cast<int>(g_sounds.size()), c.updates) << "one tick per update";
        for (int i = 0; i < c.updates; ++i)
            EXPECT_EQ(g_sounds[i], SoundIdToEvent(17 + (firstTick + 1 + i) % 8)) << "tick " << i;
        m_screen.Stop();
    }
}

// The figure of each step grows from the score the step started on by its
// share of that step's bonus.
TEST_F(ChallengeEnd1PScreenTest, GrowsTheScoreFigureByEachStepsBonus) {
    Record(RunOf([](RunFacts& r) {
        r.base = 1000;
        r.gold = 3;
        r.goldBonus = 100;
        r.modeLevel = 3;
        r.plusBonus = 250;
        r.treasureIndex = 1;
        r.treasureBonus = 700;
    }));
    m_screen.Start();
    UpdateUntil(kResultsGold);
    std::vector<int32_t> gold;
    while (m_screen.GetStep() == kResultsGold) {
        m_screen.Update(kStep);
        gold.push_back(m_screen.GetShownScore());
    }
    // truncate(100 x c / 3) for c = 1, 2, 3.
    EXPECT_EQ(gold, (std::vector<int32_t>{1033, 1066, 1100}));
    UpdateUntil(kResultsPluses);
    std::vector<int32_t> pluses;
    while (m_screen.GetStep() == kResultsPluses) {
        m_screen.Update(kStep);
        pluses.push_back(m_screen.GetShownScore());
    }
    EXPECT_EQ(pluses, (std::vector<int32_t>{1225, 1350}));
    UpdateUntil(kResultsTreasure);
    m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetShownScore(), 2050);
    EXPECT_EQ(m_screen.GetStep(), kResultsPause);
}

// A perfect+ run adds the perfect, perfect-plus and target bonuses in one
// count, after the perfect sound.
TEST_F(ChallengeEnd1PScreenTest, CountsThePerfectBonusesTogether) {
    Record(RunOf([](RunFacts& r) {
        r.base = 10;
        r.gold = 10;
        r.modeLevel = 5;
        r.targetOffset = 0.5f;
    }));
    const RunRecord* record = GetRunRecord(0);
    ASSERT_TRUE(record->IsPerfectPlus());
    const int32_t bonus = record->GetPerfectBonus() + record->GetPerfectPlusBonus() + record->GetTargetBonus();
    EXPECT_EQ(bonus, Tuning::XScoreBonusPerfect + Tuning::XScoreBonusPerfectPlus + 10000);
    m_screen.Start();
    UpdateUntil(kResultsPerfect);
    EXPECT_EQ(Count(0), 1);
    const int32_t before = m_screen.GetShownScore();
    m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetShownScore(), before + bonus);
    EXPECT_EQ(m_screen.GetShownScore(), FullScore());
}

// The perfect step asks player 0's pad for a strong rumble that starts
// when the banner lands; the counting before it rumbles nothing.
TEST_F(ChallengeEnd1PScreenTest, ThePerfectStepRumblesThePadAfterItsDelay) {
    FakeGamepads pads;
    FakeInputFront front;
    SetGamepadAccess(&pads);
    SetInputFront(&front);
    pads.Connect(0, kGamepadLayoutXbox);
    SignInSlot(0, 0);
    SetKeyboardInputActive(false);
    Record(RunOf([](RunFacts& r) {
        r.base = 10;
        r.gold = 10;
        r.modeLevel = 5;
    }));
    m_screen.Start();
    while (m_screen.GetStep() != kResultsPerfect && GetPlayerInputSlot(0).rumbleCount == 0) m_screen.Update(kStep);
    const PlayerInputSlot& slot = GetPlayerInputSlot(0);
    EXPECT_EQ(m_screen.GetStep(), kResultsPerfect);
    ASSERT_EQ(slot.rumbleCount, 1);
    EXPECT_FLOAT_EQ(slot.rumble[0].strength, 0.5f);
    EXPECT_FLOAT_EQ(slot.rumble[0].delay, 22.0f / 60.0f);
    EXPECT_FLOAT_EQ(slot.rumble[0].duration, 0.25f);
    m_screen.Stop();
    GetPlayerInputSlot(0) = PlayerInputSlot();
    SetKeyboardInputActive(true);
    SetGamepadAccess(nullptr);
    SetInputFront(nullptr);
}

// Accept or J while counting skips: each remaining count jumps in one
// update, each pause ends at once, no tick plays, the full score shows.
TEST_F(ChallengeEnd1PScreenTest, SkipJumpsEveryCountAndCutsEveryPause) {
    const RunFacts run = RunOf([](RunFacts& r) {
        r.base = 3000;
        r.gold = 10;
        r.goldBonus = 100;
        r.modeLevel = 5;
        r.plusBonus = 400;
        r.treasureIndex = 1;
        r.treasureBonus = 500;
    });
    for (uint32_t key : {kKeyReturn, kKeySpace, kKeyJ}) {
        SCOPED_TRACE(key);
        DestroyRunRecords();
        CreateRunRecords();
        Record(run);
        m_screen.Start();
        UpdateUntil(kResultsGold);
        m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetStep(), kResultsGold);
        EXPECT_TRUE(m_screen.OnButtonDown(Key(key)));
        EXPECT_TRUE(m_screen.IsSkipping());
        g_sounds.clear();
        std::vector<ResultsStep> steps = {m_screen.GetStep()};
        for (int i = 0; i < 20 && m_screen.GetStep() != kResultsChoice; ++i) {
            m_screen.Update(kStep);
            steps.push_back(m_screen.GetStep());
        }
        EXPECT_EQ(steps, (std::vector<ResultsStep>{kResultsGold, kP, kResultsPluses, kP, kResultsTreasure, kP,
                                                   kResultsPerfect, kP, kResultsChoice}));
        EXPECT_EQ(Ticks(), 0);
        EXPECT_EQ(Count(0), 1) << "the perfect sound still plays";
        EXPECT_EQ(m_screen.GetShownScore(), FullScore());
        m_screen.Stop();
    }
}

// Accept in the intro, the choice or the outro sets no skip; in the choice
// accept continues and J retries, each with its sound; K goes to the menu.
TEST_F(ChallengeEnd1PScreenTest, ChoosesInTheChoiceAndSkipsOnlyWhileCounting) {
    m_screen.Start();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
    EXPECT_FALSE(m_screen.IsSkipping()) << "intro";
    UpdateUntil(kResultsChoice);
    g_sounds.clear();
    m_screen.OnButtonDown(Key(kKeyK));
    EXPECT_EQ(m_screen.GetStep(), kResultsChoice);
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyReturn)));
    EXPECT_FALSE(m_screen.IsSkipping()) << "choice";
    EXPECT_EQ(m_screen.GetStep(), kResultsOutro);
    EXPECT_EQ(m_screen.GetChoice(), kResultsContinue);
    EXPECT_EQ(Count(204), 1);
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyJ)));
    EXPECT_FALSE(m_screen.IsSkipping()) << "outro";
    EXPECT_EQ(m_screen.GetChoice(), kResultsContinue) << "the outro takes no second choice";
    m_screen.Stop();

    m_screen.Start();
    UpdateUntil(kResultsChoice);
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyJ)));
    EXPECT_EQ(m_screen.GetStep(), kResultsOutro);
    EXPECT_EQ(m_screen.GetChoice(), kResultsRetry);
    EXPECT_EQ(Count(205), 1);
    EXPECT_EQ(Count(204), 0);
}

// After the outro: retry plays the level again; continue goes to the level
// map, after a boss level to the next world or, after the last world's
// boss, to the finale; a boss level with no next world goes to the level map.
TEST_F(ChallengeEnd1PScreenTest, LeavesForTheScreenOfTheChoiceAndLevel) {
    const struct {
        int world;
        int level;
        uint32_t key;
        MenuId screen;
        int selectedWorld;  // -1: unchanged
    } cases[] = {
        {0, 3, kKeyJ, kMenuGame, -1},           {0, 19, kKeyJ, kMenuGame, -1},
        {2, 3, kKeyReturn, kMenuLevelMap, -1},  {0, 19, kKeyReturn, kMenuWorldMap, 1},
        {3, 19, kKeyReturn, kMenuWorldMap, 4},  {4, 19, kKeyReturn, kMenuCutscene, -1},
        {5, 19, kKeyReturn, kMenuLevelMap, -1}, {6, 19, kKeyReturn, kMenuLevelMap, -1},
        {5, 4, kKeyReturn, kMenuLevelMap, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " level " << c.level << " key " << c.key);
        SetCurrentWorldIndex(c.world);
        SetCurrentLevelIndex(c.level);
        WorldMapScreen::SetSelectedWorld(6);
        CutsceneScreen::SetCutscene(0);
        g_switches.clear();
        m_screen.Start();
        UpdateUntil(kResultsChoice);
        m_screen.OnButtonDown(Key(c.key));
        for (int i = 0; i < 5; ++i) m_screen.Update(kStep);
        EXPECT_EQ(g_switches, std::vector<MenuId>{c.screen}) << "one request";
        EXPECT_EQ(WorldMapScreen::GetSelectedWorld(), c.selectedWorld < 0 ? 6 : c.selectedWorld);
        EXPECT_EQ(CutsceneScreen::GetCutscene(), c.screen == kMenuCutscene ? 6 : 0);
        m_screen.Stop();
    }
}

// While an error holds the input the tally stands still and plays no tick;
// it goes on from where it stood once the error is gone.
TEST_F(ChallengeEnd1PScreenTest, StandsStillWhileAnErrorHoldsTheInput) {
    Record(RunOf([](RunFacts& r) { r.base = 600; }));
    m_screen.Start();
    UpdateUntil(kResultsScore);
    for (int i = 0; i < 5; ++i) m_screen.Update(kStep);
    const int32_t count = m_screen.GetCount(0);
    ErrorBox::CreateWithText("the disc was removed");
    g_sounds.clear();
    for (int i = 0; i < 90; ++i) m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetStep(), kResultsScore);
    EXPECT_EQ(m_screen.GetCount(0), count);
    EXPECT_EQ(Ticks(), 0);
    ErrorBox::RemoveAll();
    m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetCount(0), count + 10);
    EXPECT_EQ(Ticks(), 1);
}

// The sounds go on under the error: the screen's steps still step the
// sound manager, so a 200 ms sound ends while the tally stands.
TEST_F(ChallengeEnd1PScreenTest, SoundsRunWhileAnErrorHoldsTheInput) {
    m_screen.Start();
    UpdateUntil(kResultsChoice);
    ErrorBox::CreateWithText("the disc was removed");
    SoundCue* cue = Manager().PlaySound(kShort, 1.0f);
    ASSERT_NE(cue, nullptr);
    const AudioEventHandle handle = cue->GetEvent().GetHandle();
    ASSERT_TRUE(SoundInstance(handle).playing);
    for (int i = 0; i < 30; ++i) m_screen.Update(kStep);
    AudioInstanceView view = {};
    EXPECT_FALSE(FindSoundInstance(handle, &view) && view.playing) << "half a second went by in the layer";
    EXPECT_EQ(m_screen.GetStep(), kResultsChoice);
    ErrorBox::RemoveAll();
}

// A save still on its way to the disk holds the screen in its outro; it
// leaves in the first update after the write is delivered.
TEST_F(ChallengeEnd1PScreenTest, LeavesOnlyOnceThePendingSaveIsDelivered) {
    ServicesDataDir dir;
    GameServicesSettings game;
    ServicesSession services(game.settings);
    SignInSlotWithoutDevice(0);
    SaveGame::Init();
    ASSERT_TRUE(SaveGame::Create());
    ASSERT_TRUE(SaveGame::IsSavePending());
    m_screen.Start();
    UpdateUntil(kResultsChoice);
    m_screen.OnButtonDown(Key(kKeyReturn));
    for (int i = 0; i < 60; ++i) m_screen.Update(kStep);
    EXPECT_TRUE(g_switches.empty()) << "left with the save pending";
    PlatformServices::Update();
    ASSERT_FALSE(SaveGame::IsSavePending());
    m_screen.Update(kStep);
    EXPECT_EQ(g_switches, std::vector<MenuId>{kMenuLevelMap});
    m_screen.Stop();
    SaveGame::Shutdown();
    DropPlayerForDevice(-1);
}
