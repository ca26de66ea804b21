// The pick-ups against stand-in runner, sound manager, HUD, save image and
// the demo mode effects: gold and its total, the treasure by its number,
// the mode-up, the guard and the passed test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsResource.h"
#include "engine/scene/SceneNode.h"
#include "game/beats/PickupBeats.h"
#include "game/levels/AnimatedModel.h"
#include "game/levels/EffectPools.h"
#include "game/levels/play/Worlds.h"
#include "game/save/SaveGame.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/beats/BeatFamilyTestKit.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tools/mkdata/DemoModeEffects.h"

namespace {

// SeeCostumePopup appends a (character, costume) pair here for each popup it is told of, in order.
// SetUp and each treasure case empty the list, so a comparison sees the popups of one case and
// nothing left from the case before.
std::vector<std::pair<int, int>> g_costumePopups;
void SeeCostumePopup(int character, int costume) { g_costumePopups.emplace_back(character, costume); }

// The family's fixture with the demo mode effects bound, the effect pools,
// a gamepad on player 0's slot and the HUD's costume popups seen.
class PickupBeats : public BeatFamilyTest {
protected:
    // The ten-way split comes from the index: i % 5 + 1 runs through modes 1 to 5, and indexes
    // from 5 up pass true as the second argument. File 7, for example, gets DemoModeEffects(3,
    // true). The files are on disk before the modes are created, and the effect type is registered
    // by then too.
    void SetUp() override {
        const std::vector<std::string> names = DemoModeEffectsFiles();
        for (size_t i = 0; i < names.size(); ++i)
            m_temp.WriteFile("data/" + names[i], EffectsBytes(DemoModeEffects(static_cast<int>(i % 5) + 1, i >= 5)));
        BeatFamilyTest::SetUp();
        EffectsResource::RegisterType();
        m_flat = std::make_unique<CountingFlatMaterial>();
        CreatePlayerModes();
        InitEffectPools();
        SetKeyboardInputActive(false);
        // Player 0 gets a gamepad device while keyboard input is off, and the rumble count starts
        // at zero. The mode-up test reads that count to tell a collected pick-up from a guarded
        // one.
        GetPlayerInputSlot(0).device = 0;
        GetPlayerInputSlot(0).rumbleCount = 0;
        g_costumePopups.clear();
        Hud::SetCostumePopupObserver(SeeCostumePopup);
        Hud::SetCoin(0, false);
    }
    // Undoes SetUp on state that outlives the fixture: the popup observer, the HUD coin, the input
    // slot and the player modes.
    void TearDown() override {
        Hud::SetCostumePopupObserver(nullptr);
        Hud::SetCoin(0, false);
        GetPlayerInputSlot(0).device = -1;
        GetPlayerInputSlot(0).rumbleCount = 0;
        SetKeyboardInputActive(true);
        // The beats go first, while the pools, modes and flat material they were made under still
        // exist. Modes without effects then replace the ones made in SetUp, before the effect type
        // is unregistered.
        m_beats.clear();
        ShutdownEffectPools();
        DestroyPlayerModes();
        CreatePlayerModesWithoutEffects();
        m_flat.reset();
        BeatFamilyTest::TearDown();
        EffectsResource::UnregisterType();
    }

    // The pick-up for player 0 at (x, y) with value word 1.
    BeatInstance* Place(BeatTemplate* pickup, float x, float y, int32_t word1, uint8_t flag = 0) {
        // Word 1 means a different thing for each pick-up: a coin's id, a treasure's number, and
        // for the mode-up simply 0. The fixture's m_beats owns the new beat, so the returned
        // pointer is borrowed and ends with m_beats.clear(). The flag matters to OnHit in perfect
        // mode.
        BeatSpawnRequest request = Placement(pickup, x, y);
        request.flag = flag;
        request.params.type = pickup->GetType();
        request.params.SetInt(1, word1);
        m_beats.emplace_back(pickup->CreateInstance(0, request));
        return m_beats.back().get();
    }
    // The names of the effects in pool 0, oldest first.
    static std::vector<std::string> PooledEffects() {
        std::vector<std::string> names;
        // ClearEffectPools before a case makes this list hold just what that case started, so it
        // can be compared whole with kCollect or kNone.
        SceneNode* pool = GetEffectPool(0);
        for (int i = 0; i < pool->GetEffectCount(); ++i) names.emplace_back(pool->GetEffect(i)->name);
        return names;
    }
    static int Rumbles() { return GetPlayerInputSlot(0).rumbleCount; }

    std::unique_ptr<CountingFlatMaterial> m_flat;
};

const std::vector<std::string> kCollect = {"Collect"};
const std::vector<std::string> kNone = {};

}  // namespace

// The total grows when a coin's spawn is queued, not when a beat is made or touched. Three coins
// queued with gold off leave it at 0; two more with gold on bring it to 2, and the queued treasure
// adds nothing.
TEST_F(PickupBeats, CoinsCountTowardsTheTotalOnlyWithGoldEnabled) {
    auto& coin = Own<BeatType18Template>(UnitBeatArgs("coin"));
    auto& treasure = Own<BeatType19Template>(UnitBeatArgs("treasure"));
    Tuning::DebugEnableGold = false;
    for (int i = 0; i < 3; ++i) coin.OnSpawnQueued(0);
    EXPECT_EQ(GetRunRecord(0)->GetGoldTotal(), 0);
    EXPECT_EQ(coin.CreateInstance(0, Placement(&coin, 1.0f, 0.0f)), nullptr) << "no coin appears";
    EXPECT_EQ(treasure.CreateInstance(0, Placement(&treasure, 1.0f, 0.0f)), nullptr);

    Tuning::DebugEnableGold = true;
    for (int i = 0; i < 2; ++i) coin.OnSpawnQueued(0);
    treasure.OnSpawnQueued(0);
    EXPECT_EQ(GetRunRecord(0)->GetGoldTotal(), 2) << "every coin placed, and no treasure";
    // Three coins with different ids, 0, 1 and 2, are touched against a total of 2. The third
    // cannot be turned away as a repeat, so the gold count stopping at 2 shows the cap, while the
    // score still rises three times.
    for (int i = 0; i < 3; ++i) coin.OnContact(Place(&coin, 10.0f + i, 0.0f, i), 0);
    EXPECT_EQ(GetRunRecord(0)->GetGold(), 2) << "never beyond the total";
    EXPECT_EQ(Score(), 3 * Tuning::XScoreBonusGold) << "every coin still scores";
}

TEST_F(PickupBeats, ACollectedCoinPaysMarksItsIdPlaysAndIsRetired) {
    // Ids 0 to 127 own a gold flag. Ids 128 and -1 lie just outside on either side: such a coin
    // still counts as gold and still pays, but no flag may change. World 5 stands for the retro
    // worlds, where sound and effects differ.
    struct Case {
        const char* what;
        int world;
        uint32_t modeLevel;
        int32_t id;
        bool flagged;  // the id's gold flag is set
    } const cases[] = {
        {"first coin", 0, 1, 0, true},    {"last id", 2, 3, 127, true},   {"id 128", 0, 1, 128, false},
        {"negative id", 0, 1, -1, false}, {"retro world", 5, 1, 5, true},
    };
    auto& coin = Own<BeatType18Template>(UnitBeatArgs("coin"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayLevel(c.world, 3);
        RunRecord* record = GetRunRecord(0);
        record->ResetForLevel();
        // Gold never goes beyond the level's total, so the total must be above zero or the
        // collected coin would not be counted.
        record->SetGoldTotal(5);
        for (int n = 0; n < kGoldFlagCount; ++n) record->SetGoldFlag(n, false);
        // The multiplier is read after the mode level is set, because the payment depends on the
        // mode's record. World 2 at level 3 checks a different mode from the first case.
        GetPlayerMode(0)->level = c.modeLevel;
        int32_t multiplier = GetPlayerMode(0)->GetRecord()->GetScoreMultiplier();
        ClearEffectPools();
        Sounds().clear();
        BeatInstance* beat = Place(&coin, 10.0f, 2.0f, c.id);
        coin.OnContact(beat, 0);
        EXPECT_EQ(record->GetGold(), 1);
        int flags = 0;
        // Counting the flags as well as testing the coin's own one catches a write to a wrong
        // flag, which a single lookup would miss.
        for (int n = 0; n < kGoldFlagCount; ++n) flags += record->IsGoldFlagSet(n) ? 1 : 0;
        EXPECT_EQ(flags, c.flagged ? 1 : 0);
        if (c.flagged) {
            EXPECT_TRUE(record->IsGoldFlagSet(c.id));
        }
        EXPECT_EQ(Score(), Tuning::XScoreBonusGold * multiplier);
        EXPECT_EQ(record->GetBonusPoints(kBonusGold), Tuning::XScoreBonusGold * multiplier);
        // A fatal check, since the lines after it index the first sound and would read past an
        // empty list.
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        EXPECT_EQ(Sounds()[0].volume, 0.0f) << "silent until the cue's volume is set";
        if (c.world == 5) {
            // Event indexes here are the sound number plus 300, so sound 50 is 350. The treasure
            // test follows the same sum: sound 37 is 337.
            EXPECT_EQ(Sounds()[0].eventIndex, 350) << "sound 50";
        }
        EXPECT_EQ(PooledEffects(), c.world == 5 ? kNone : kCollect) << "no mode effects in the retro worlds";
        EXPECT_TRUE(beat->IsDone());
        EXPECT_TRUE(beat->IsMarkedForRemoval());
        EXPECT_FALSE(beat->IsVisible());
        EXPECT_TRUE(beat->IsSuccess());
    }
}

// The runner at 10.3 is past a beat at 10 with bounds -0.5 .. 0.5, at 10.2 not yet.
TEST_F(PickupBeats, AHitCollectsOnlyInPerfectModeAndOtherwiseLeavesAPassedPickupBehind) {
    // OnHit runs without a touch. In perfect mode with the flag set it collects at once, even at
    // 10.2 where the beat is not yet passed. With flag 0 it falls back to the passed check, and at
    // 10.3 the beat is done but not collected. A runner that is hit stops both: nothing is
    // collected and the beat is not done.
    struct Case {
        const char* what;
        bool perfectMode;
        uint8_t flag;
        float runnerX;
        bool hit;
        bool collected, done;
    } const cases[] = {
        {"not past", false, 1, 10.2f, false, false, false},
        {"past", false, 1, 10.3f, false, false, true},
        {"perfect mode, placed", true, 1, 10.2f, false, true, true},
        {"perfect mode, not placed", true, 0, 10.3f, false, false, true},
        {"past while hit", false, 1, 10.3f, true, false, false},
    };
    auto& coin = Own<BeatType18Template>(UnitBeatArgs("coin"));
    auto& treasure = Own<BeatType19Template>(UnitBeatArgs("treasure"));
    for (const Case& c : cases) {
        for (BeatTemplate* pickup : {static_cast<BeatTemplate*>(&coin), static_cast<BeatTemplate*>(&treasure)}) {
            SCOPED_TRACE(testing::Message() << c.what << ", type " << pickup->GetType());
            // A score above zero is the sign of collection below, so it is cleared for each
            // pick-up in each case.
            GetRunRecord(0)->SetScore(0);
            Tuning::DebugPerfectMode = c.perfectMode;
            m_player.hit = c.hit;
            m_player.position = b2Vec2(c.runnerX, 0.0f);
            BeatInstance* beat = Place(pickup, 10.0f, 0.0f, 0, c.flag);
            pickup->OnHit(beat, 0);
            EXPECT_EQ(Score() > 0, c.collected);
            EXPECT_EQ(beat->IsDone(), c.done);
            EXPECT_EQ(beat->IsSuccess(), c.collected);
            // A passed pick-up stays drawn; a collected coin goes, a treasure stays.
            bool gone = c.collected && pickup == &coin;
            EXPECT_EQ(beat->IsMarkedForRemoval(), gone);
            EXPECT_EQ(beat->IsVisible(), !gone);
            // Being done by passing does not block a later touch. In the "past" case OnHit ends
            // the beat without score, then OnContact still pays; in the last case the hit runner
            // earns nothing from either call.
            pickup->OnContact(beat, 0);
            EXPECT_EQ(Score() > 0, c.collected || !c.hit) << "a touch collects unless guarded";
        }
    }
    m_player.hit = false;
    Tuning::DebugPerfectMode = false;
}

TEST_F(PickupBeats, TheTreasureNumberDecidesTheSlotTheLevelResultAndTheCostume) {
    // Numbers 1 to 64 use save slot number - 1. Zero, 65 and 1000 have no slot but still set the
    // level result and fill the HUD coin. A negative number touches neither: -3 only puts 3 in the
    // run record. A treasure found before fills the coin and pays, yet leaves the level result
    // alone and does not count as a success.
    struct Case {
        const char* what;
        int32_t number;
        bool foundBefore;   // its save slot (number - 1) already found
        int32_t collected;  // the run record's collected treasure id
        bool slotMarked, levelResult, coinFull, lookPlayed;
        std::vector<std::pair<int, int>> popups;
    } const cases[] = {
        {"run-only collectible", -3, false, 3, false, false, false, true, {}},
        {"found before", 6, true, -1, false, false, true, false, {}},
        {"new treasure", 6, false, -1, true, true, true, true, {{0, 2}}},  // unlock id 5
        {"first slot", 1, false, -1, true, true, true, true, {{0, 1}}},    // unlock id 0
        {"last slot, no costume", 64, false, -1, true, true, true, true, {}},
        {"no slot", 0, false, -1, false, true, true, true, {}},
        {"past the slots", 65, false, -1, false, true, true, true, {}},
        {"far past the slots", 1000, false, -1, false, true, true, true, {}},
    };
    auto& treasure = Own<BeatType19Template>(UnitBeatArgs("treasure"));
    PlayLevel(1, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSaveGameData(*SaveGame::GetData());
        // The save data is wiped first and the difficulty chosen afterwards. The level result is
        // then expected under difficulty 2 for world 1, level 7, the level started above, and
        // nowhere else.
        SaveGame::SetDifficulty(2);
        if (c.foundBefore) SaveGame::MarkTreasureFound(c.number - 1);
        RunRecord* record = GetRunRecord(0);
        record->ResetForLevel();
        // Set to -1 so that a change can be seen: only the negative number replaces it, with its
        // own value made positive.
        record->SetCollectedTreasure(-1);
        GetPlayerMode(0)->level = 2;
        int32_t multiplier = GetPlayerMode(0)->GetRecord()->GetScoreMultiplier();
        Hud::SetCoin(0, false);
        g_costumePopups.clear();
        ClearEffectPools();
        Sounds().clear();
        // Scripts the draw that picks one of the four sounds 35 to 38. Draw 2 counts from 35 and
        // gives 37, so the expected event is 337.
        ScriptDraws({2});
        BeatInstance* beat = Place(&treasure, 10.0f, 2.0f, c.number);
        treasure.OnContact(beat, 0);

        EXPECT_EQ(record->GetCollectedTreasure(), c.collected);
        int found = 0;
        // Counts every treasure byte, because a write for the wrong number would land in another
        // byte. The result is 1 if the slot was marked now or before, and 0 for numbers without a
        // slot.
        for (int n = 0; n < kSaveTreasureCount; ++n) found += SaveGame::GetData()->treasures[n] != 0 ? 1 : 0;
        EXPECT_EQ(found, (c.slotMarked || c.foundBefore) ? 1 : 0) << "no other treasure byte written";
        if (c.slotMarked) {
            EXPECT_TRUE(SaveGame::IsTreasureFound(c.number - 1));
        }
        for (int d = 0; d < kSaveDifficultyCount; ++d)
            EXPECT_EQ(SaveGame::GetLevelResult(1, 7, d)->treasureFound, c.levelResult && d == 2 ? 1 : 0) << d;
        EXPECT_EQ(Hud::IsCoinShownFull(), c.coinFull);
        EXPECT_EQ(g_costumePopups, c.popups);
        // A popup must go with a costume recorded in the save, not merely be shown.
        for (const auto& popup : c.popups) EXPECT_TRUE(SaveGame::IsCostumeFound(popup.first, popup.second));
        EXPECT_EQ(beat->IsSuccess(), c.lookPlayed);
        EXPECT_EQ(Score(), Tuning::XScoreBonusTreasure * multiplier) << "every treasure pays";
        EXPECT_EQ(record->GetBonusPoints(kBonusTreasure), Tuning::XScoreBonusTreasure * multiplier);
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_EQ(Sounds()[0].eventIndex, 337) << "sounds 35 to 38";
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat);
        EXPECT_EQ(Sounds()[0].volume, 0.0f);
        EXPECT_EQ(PooledEffects(), kCollect);
        EXPECT_TRUE(beat->IsDone());
        EXPECT_FALSE(beat->IsMarkedForRemoval()) << "the treasure stays in play";
        EXPECT_TRUE(beat->IsVisible());
    }
}

// Treasure 6 leads to costume 2 of character 0, as in the table above. With that costume already
// found, the treasure still marks its slot, 5, but the popup is left out.
TEST_F(PickupBeats, AFoundCostumeShowsNoSecondPopup) {
    auto& treasure = Own<BeatType19Template>(UnitBeatArgs("treasure"));
    SaveGame::MarkCostumeFound(0, 2);
    treasure.OnContact(Place(&treasure, 10.0f, 2.0f, 6), 0);
    EXPECT_TRUE(SaveGame::IsTreasureFound(5));
    EXPECT_TRUE(g_costumePopups.empty());
}

// Groups of two empty models stand for the not-yet-found and found looks.
TEST_F(PickupBeats, AnIdleTreasureShowsWhetherItsSlotIsFound) {
    // Gives every group two parts without loading models, so that the part index tells which look
    // was chosen: 0 for not yet found, 1 for found.
    struct TwoLooks : public BeatType19Template {
        TwoLooks() : BeatType19Template(UnitBeatArgs("treasure")) {}
        void CreatePart(int group, BeatInstance* instance) override {
            for (int i = 0; i < 2; ++i) instance->AddPart(group, new AnimatedModel());
        }
    };
    struct Case {
        // Number 4 is tried with slot 3 empty and then set. Numbers 0, -2 and 65 have no slot and
        // must fall back to look 0.
        int32_t number;
        bool found;
        int index;
    } const cases[] = {{4, false, 0}, {4, true, 1}, {0, false, 0}, {-2, false, 0}, {65, false, 0}};
    auto& treasure = Own<TwoLooks>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ResetSaveGameData(*SaveGame::GetData());
        if (c.found) SaveGame::MarkTreasureFound(c.number - 1);
        // Number 65 would map to this byte if the range were not checked, and the look would then
        // be 1.
        SaveGame::GetData()->treasures[64] = 1;  // outside the slots: never read for number 65
        BeatInstance* beat = Place(&treasure, 10.0f, 0.0f, c.number);
        m_player.hit = true;  // the look does not wait for the runner
        treasure.OnIdle(beat, 0);
        m_player.hit = false;
        EXPECT_EQ(beat->GetCurrentPartGroup(), 1);
        EXPECT_EQ(beat->GetCurrentPartIndex(), c.index);
    }
}

TEST_F(PickupBeats, AModeUpStepsTheLadderAndScoresAtTheNewModesMultiplier) {
    // Each touch moves the mode up one level and stops at 5. At the top the level stays the same,
    // but the pick-up still pays, plays, rumbles and is retired. A hit runner gets none of this
    // and the beat stays live.
    struct Case {
        const char* what;
        int world;
        uint32_t from, to;
        bool hit;
    } const cases[] = {
        {"Hyper", 0, 1, 2, false},   {"Ultra to Extra", 0, 4, 5, false}, {"Extra stays", 2, 5, 5, false},
        {"world 4", 4, 2, 3, false}, {"retro world", 6, 1, 2, false},    {"hit", 0, 1, 1, true},
    };
    auto& modeUp = Own<BeatType20Template>(UnitBeatArgs("modeup"));
    EXPECT_EQ(modeUp.GetDirection(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayLevel(c.world, 3);
        RunRecord* record = GetRunRecord(0);
        record->ResetForLevel();
        GetPlayerMode(0)->level = c.from;
        GetPlayerInputSlot(0).rumbleCount = 0;
        ClearEffectPools();
        m_player.hit = c.hit;
        BeatInstance* beat = Place(&modeUp, 10.0f, 0.0f, 0);
        modeUp.OnContact(beat, 0);
        EXPECT_EQ(GetPlayerMode(0)->level, c.to);
        if (c.hit) {
            EXPECT_EQ(Score(), 0);
            EXPECT_FALSE(beat->IsDone());
            EXPECT_EQ(Rumbles(), 0);
            continue;
        }
        // The multiplier belongs to the level reached, not the one left: going from 1 to 2 pays
        // the bonus times mode 2's multiplier.
        int32_t multiplier = GetPlayerMode(0)->GetRecordForLevel(c.to)->GetScoreMultiplier();
        EXPECT_EQ(Score(), Tuning::XScoreBonusModeUp * multiplier);
        EXPECT_EQ(record->GetBonusPoints(kBonusModeUps), Tuning::XScoreBonusModeUp * multiplier);
        // Worlds from 5 up show no mode effect. World 4 is in the table as the last one that does.
        EXPECT_EQ(PooledEffects(), c.world >= 5 ? kNone : std::vector<std::string>{"ModeUp"});
        EXPECT_EQ(Rumbles(), 1);
        EXPECT_TRUE(beat->IsDone());
        EXPECT_TRUE(beat->IsMarkedForRemoval());
        EXPECT_FALSE(beat->IsVisible());
    }
    m_player.hit = false;

    // Swept past without a touch: done and stopped, and only once past.
    BeatInstance* missed = Place(&modeUp, 10.0f, 0.0f, 0);
    // The beat is given a velocity, depth included, so that the zero vector expected below proves
    // OnHit stopped it. At 10.2 it is not yet passed and must stay undone.
    missed->SetVelocity3(Vector4(-3.0f, 0.0f, 1.0f, 0.0f));
    m_player.position = b2Vec2(10.2f, 0.0f);
    modeUp.OnHit(missed, 0);
    EXPECT_FALSE(missed->IsDone());
    m_player.position = b2Vec2(10.3f, 0.0f);
    modeUp.OnHit(missed, 0);
    EXPECT_TRUE(missed->IsDone());
    EXPECT_EQ(missed->GetVelocity3(), Vector4());
    EXPECT_TRUE(missed->IsVisible());
}
