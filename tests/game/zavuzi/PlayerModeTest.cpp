// The mode ladder without a sound manager: the steps and what the HUD is
// told, direct sets, the level restart, the records of the normal and the
// Techno table, the multipliers as the tuning has them now, the names, and
// the effects bound for the game's life.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/play/Worlds.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerMode.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tools/mkdata/DemoModeEffects.h"

namespace {

// Runs the players' modes through steps, direct sets and resets, and compares the stored level
// with what the HUD was told. An observer on the HUD calls RecordShown, which adds to the two
// global logs, so a log holds what happened since it was last cleared. The fixture makes the
// worlds first and then modes without effects, since the world index decides which record table a
// level is looked up in. The last two tests do without the fixture: names need no modes, and the
// life test builds the modes itself with effects loaded from demo data.
std::vector<std::pair<int, uint32_t>> g_shown;
// The level stored when the HUD is told: it must still be the old one.
std::vector<uint32_t> g_storedWhenShown;

// Runs in the middle of a mode change, before the new level is stored, which is why it can log the
// old one. It reads the player's mode unchecked, so the observer may be set only while the modes
// exist.
void RecordShown(int player, uint32_t level) {
    g_shown.emplace_back(player, level);
    g_storedWhenShown.push_back(GetPlayerMode(player)->level);
}

class PlayerModeTest : public testing::Test {
protected:
    void SetUp() override {
        CreateWorlds();
        CreatePlayerModesWithoutEffects();
        g_shown.clear();
        g_storedWhenShown.clear();
        Hud::SetModeObserver(&RecordShown);
    }
    // The observer goes first because it reads the modes, and the modes go before the worlds. The
    // world index is global too and is put back to -1 so that the next test starts on the normal
    // table.
    void TearDown() override {
        Hud::SetModeObserver(nullptr);
        DestroyPlayerModes();
        SetCurrentWorldIndex(-1);
        DestroyWorlds();
    }
    static PlayerMode& Mode(int player) { return *GetPlayerMode(player); }
};

// Levels 0 and 5 are the two ends that a step up leaves alone. Levels past the table, such as 6
// and 99, count as Hyper, so one step takes them to 2.
TEST_F(PlayerModeTest, ModeUpClimbsFromHyperToExtraOneStepAtATimeAndNeverLeavesNetherOrExtra) {
    const struct {
        uint32_t from;
        uint32_t to;  // == from: nothing happens, the HUD is not told
    } rows[] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {0, 0}, {6, 2}, {99, 2}};
    for (const auto& row : rows) {
        g_shown.clear();
        // Written straight into the field, which bypasses the HUD, so the log holds what ModeUp
        // alone reported.
        Mode(2).level = row.from;
        Mode(2).ModeUp();
        EXPECT_EQ(Mode(2).level, row.to) << "from " << row.from;
        if (row.to == row.from) {
            EXPECT_TRUE(g_shown.empty()) << "from " << row.from;
        } else {
            ASSERT_EQ(g_shown.size(), 1u) << "from " << row.from;
            EXPECT_EQ(g_shown[0], std::make_pair(2, row.to));
        }
    }

    // Two steps from Hyper: the HUD is told 2 then 3, each while the old level is stored.
    g_shown.clear();
    g_storedWhenShown.clear();
    Mode(0).level = 1;
    Mode(0).ModeUp();
    Mode(0).ModeUp();
    EXPECT_EQ(Mode(0).level, 3u);
    EXPECT_EQ(g_shown, (std::vector<std::pair<int, uint32_t>>{{0, 2}, {0, 3}}));
    // The stored level lags one behind each shown one: 1 while 2 is shown, then 2 while 3 is
    // shown.
    EXPECT_EQ(g_storedWhenShown, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(Mode(1).level, 1u) << "the other players keep theirs";
}

// Three calls leave two entries, because the second one repeats level 4. The first passes false
// and is shown all the same, so that argument does not silence the HUD; SetModeQuiet does, storing
// 5 while the log stays at two.
TEST_F(PlayerModeTest, DirectSetsShowOnlyAChangeAndTheQuietOneShowsNothing) {
    Mode(1).SetMode(4, false);
    Mode(1).SetMode(4, true);
    Mode(1).SetMode(0, true);
    EXPECT_EQ(g_shown, (std::vector<std::pair<int, uint32_t>>{{1, 4}, {1, 0}}))
        << "setting the same level shows nothing";
    EXPECT_EQ(Mode(1).level, 0u);
    Mode(1).SetModeQuiet(5);
    EXPECT_EQ(Mode(1).level, 5u);
    EXPECT_EQ(g_shown.size(), 2u);
}

// The level is raised to 5 by hand in each world, so the first Reset is a real change and is shown
// once, and the second finds level 1 already stored and stays silent.
TEST_F(PlayerModeTest, ResetBringsHyperBackInEveryWorld) {
    for (int world : {-1, 0, 4, 5, 6}) {
        SetCurrentWorldIndex(world);
        g_shown.clear();
        Mode(3).level = 5;
        Mode(3).Reset();
        EXPECT_EQ(Mode(3).level, kStartModeLevel) << "world " << world;
        EXPECT_EQ(g_shown, (std::vector<std::pair<int, uint32_t>>{{3, 1}})) << "world " << world;
        Mode(3).Reset();
        EXPECT_EQ(g_shown.size(), 1u) << "already Hyper: nothing shown";
    }
}

TEST_F(PlayerModeTest, RecordsComeFromTheTechnoTableInWorldFourWithNetherSharedAndMultipliersReadLive) {
    std::vector<std::string> normal;
    std::vector<std::string> techno;
    ModeRecord* netherNormal = Mode(0).GetRecordForLevel(0);
    for (int world : {-1, 4}) {
        SetCurrentWorldIndex(world);
        // Nether's effect has no file name, which gives the "none" at the head of both lists. The
        // other names prove which table the lookup used.
        for (uint32_t level = 0; level < kModeLevelCount; ++level) {
            ModeRecord* record = Mode(0).GetRecordForLevel(level);
            EXPECT_EQ(record->GetLevel(), level);
            const char* file = record->GetEffect()->GetFileName();
            (world == 4 ? techno : normal).push_back(file != nullptr ? file : "none");
        }
        EXPECT_EQ(Mode(0).GetRecordForLevel(0), netherNormal) << "Nether is the same record in both tables";
        EXPECT_EQ(Mode(0).GetRecordForLevel(6), Mode(0).GetRecordForLevel(1)) << "6 reads as Hyper";
        Mode(0).level = 3;
        EXPECT_EQ(Mode(0).GetRecord(), Mode(0).GetRecordForLevel(3));
    }
    EXPECT_EQ(normal, (std::vector<std::string>{"none", "Effects/Modes/Hyper.qzefx", "Effects/Modes/Mega.qzefx",
                                                "Effects/Modes/Super.qzefx", "Effects/Modes/Ultra.qzefx",
                                                "Effects/Modes/Extra.qzefx"}));
    EXPECT_EQ(techno, (std::vector<std::string>{"none", "Effects/Modes/HyperTechno.qzefx",
                                                "Effects/Modes/MegaTechno.qzefx", "Effects/Modes/SuperTechno.qzefx",
                                                "Effects/Modes/UltraTechno.qzefx", "Effects/Modes/ExtraTechno.qzefx"}));
    // The table is chosen at each lookup from the current world, so a record pointer kept across a
    // world change still points into the old table.
    SetCurrentWorldIndex(4);
    ModeRecord* technoMega = Mode(0).GetRecordForLevel(2);
    SetCurrentWorldIndex(3);
    EXPECT_NE(Mode(0).GetRecordForLevel(2), technoMega) << "the same call, another world, another record";

    // Built-in values, then a change of the tuning seen at once by both tables' records.
    const int32_t builtIn[kModeLevelCount] = {1, 1, 10, 20, 50, 100};
    for (uint32_t level = 0; level < kModeLevelCount; ++level)
        EXPECT_EQ(Mode(0).GetRecordForLevel(level)->GetScoreMultiplier(), builtIn[level]) << level;
    // The tuning value is shared by the whole program, so it is saved here and restored at the
    // end. The checks in between are EXPECT and not ASSERT, since a failed ASSERT would return
    // before the restore.
    const int32_t saved = Tuning::XScoreMultiplierUltra;
    Tuning::XScoreMultiplierUltra = 77;
    EXPECT_EQ(Mode(0).GetRecordForLevel(4)->GetScoreMultiplier(), 77);
    SetCurrentWorldIndex(4);
    EXPECT_EQ(Mode(0).GetRecordForLevel(4)->GetScoreMultiplier(), 77);
    Tuning::XScoreMultiplierUltra = saved;
}

// Here 6 is invalid, unlike in the record lookup, where it reads as Hyper. The largest unsigned
// value stands for a -1 that was converted.
TEST(PlayerModeNames, EveryLevelHasItsNameAndAnyOtherIsInvalid) {
    const char* const names[] = {"Nether", "Hyper", "Mega", "Super", "Ultra", "Extra", "InvalidMode", "InvalidMode"};
    const uint32_t levels[] = {0, 1, 2, 3, 4, 5, 6, 0xFFFFFFFFu};
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(GetModeDisplayName(levels[i]), names[i]) << levels[i];
}

// The data files, the effect type and the flat material are set up before CreatePlayerModes. File
// i is built from i % 5 + 1 and i >= 5, so file 7 gets level 3 of the Techno set; this relies on
// the name list giving the five normal files first.
TEST(PlayerModeLife, TheModesAndTheirEffectsLiveFromCreateToDestroy) {
    std::vector<std::pair<std::string, std::string>> files;
    const std::vector<std::string> names = DemoModeEffectsFiles();
    for (size_t i = 0; i < names.size(); ++i)
        files.emplace_back(names[i], EffectsBytes(DemoModeEffects(static_cast<int>(i % 5) + 1, i >= 5)));
    auto data = std::make_unique<LevelsDataDir>(files);
    EffectsResource::RegisterType();
    auto flat = std::make_unique<CountingFlatMaterial>();

    EXPECT_EQ(GetPlayerMode(0), nullptr) << "before the modes are made";
    CreatePlayerModes();
    for (int p = 0; p < 4; ++p) {
        ASSERT_NE(GetPlayerMode(p), nullptr);
        EXPECT_EQ(GetPlayerMode(p)->playerIndex, static_cast<uint32_t>(p));
        EXPECT_EQ(GetPlayerMode(p)->level, kStartModeLevel);
    }
    EXPECT_EQ(GetPlayerMode(4), nullptr);
    EXPECT_EQ(GetPlayerMode(-1), nullptr);
    for (int world : {-1, 4}) {
        SetCurrentWorldIndex(world);
        // Starts at 1 because Nether has no effects, which the check after the loop covers. Each
        // instance returned belongs to the caller and is deleted here.
        for (uint32_t level = 1; level < kModeLevelCount; ++level) {
            EffectInstance* effect =
                GetPlayerMode(0)->GetRecordForLevel(level)->GetEffect()->GetEmitter(kGameEffectModeUp);
            ASSERT_NE(effect, nullptr) << "world " << world << ", level " << level;
            EXPECT_STREQ(effect->name, "ModeUp");
            delete effect;
        }
        EXPECT_EQ(GetPlayerMode(0)->GetRecordForLevel(0)->GetEffect()->GetEmitter(kGameEffectTrail), nullptr)
            << "Nether has no effects";
    }
    SetCurrentWorldIndex(-1);
    // The modes go first because they hold the effects; the material, the type and the data then
    // follow in the reverse of the order they were made in.
    DestroyPlayerModes();
    EXPECT_EQ(GetPlayerMode(0), nullptr);
    EXPECT_EQ(GetPlayerMode(0 + 3), nullptr);
    LevelsDataDir::Pump();
    flat.reset();
    EffectsResource::UnregisterType();
    data.reset();
}

}  // namespace
