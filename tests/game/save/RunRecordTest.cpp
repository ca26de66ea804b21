// Run records: the score and the mode multiplier, gold, keys, bonus points
// and gold flags with what the HUD is shown, the level's outcome (Perfect,
// Perfect+, target rings and bonuses), checkpoints and restarts, and the
// thousands format.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/InstallSaveGameUi.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGameUi.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerStatus.h"

namespace {

// Gives each test fresh records and modes for four players, with the HUD connected, in an ordinary
// level. The records are global, as are the finished flags and the HUD's shown values, so they are
// reset on both sides of a test.
class RunRecords : public testing::Test {
protected:
    void SetUp() override {
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        // Connects the records to the HUD, which the tests read back through Hud::GetShown.
        InstallSaveGameUi();
        Hud::ClearShown();
        CreateWorlds();
        // Has to follow CreateWorlds, which resets the selection to -1. The level matters because
        // Perfect is judged by the current level: 4 is an ordinary one, 19 a boss.
        SetCurrentWorldIndex(1);
        SetCurrentLevelIndex(4);
        // These flags live outside the records, so new records do not clear them, and a flag left
        // set would stop a player's score from counting.
        for (int p = 0; p < 4; ++p) SetPlayerFinished(p, false);
    }
    void TearDown() override {
        DestroyRunRecords();
        // Made anew to discard the mode levels that a test set through SetMode.
        CreatePlayerModesWithoutEffects();
        Hud::ClearShown();
        SetSaveGameUi(SaveGameUi{});
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        for (int p = 0; p < 4; ++p) SetPlayerFinished(p, false);
    }
    // Dereferences without a check, so the player must be 0 to 3; GetRunRecord returns null for
    // others.
    static RunRecord& Record(int player) { return *GetRunRecord(player); }
    // Writes the level directly, which lets the tests use values above the ladder such as 6.
    static void SetMode(int player, uint32_t level) { GetPlayerMode(player)->level = level; }
};

}  // namespace

TEST_F(RunRecords, AFreshRecordHoldsNothing) {
    EXPECT_EQ(GetRunRecord(4), nullptr);
    EXPECT_EQ(GetRunRecord(-1), nullptr);
    for (int p = 0; p < 4; ++p) {
        const RunRecord& r = Record(p);
        EXPECT_EQ(r.GetPlayerIndex(), p);
        EXPECT_EQ(r.GetScore(), 0);
        EXPECT_EQ(r.GetGold(), 0);
        EXPECT_EQ(r.GetKeys(), 0);
        EXPECT_EQ(r.GetGoldTotal(), 0);
        EXPECT_EQ(r.GetCollectedTreasure(), -1);
        EXPECT_EQ(r.GetTreasureIndex(), -1);
        // The largest float stands for no target hit. It lies outside every ring, where 0 would be
        // the best possible hit.
        EXPECT_EQ(r.GetTargetOffset(), 3.4028235e38f);
        EXPECT_FALSE(r.HasReachedCheckpoint());
        EXPECT_FALSE(r.AreResultsBlocked());
        for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(r.GetBonusPoints(kind), 0);
    }
}

TEST_F(RunRecords, ScoreTakesTheModeMultiplier) {
    struct Case {
        uint32_t mode;
        int32_t multiplier;
    };
    // Nether, Hyper, Mega, Super, Ultra, Extra; above the ladder counts as Hyper.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 10}, {3, 20}, {4, 50}, {5, 100}, {6, 1}};
    for (const Case& c : cases) {
        RunRecord& r = Record(2);
        // The same record serves every row, so the score is set back each time. Mode 3, for
        // example, multiplies 200 by 20 and ends at 4500.
        r.SetScore(500);
        SetMode(2, c.mode);
        EXPECT_EQ(r.GetMultipliedPoints(200), 200 * c.multiplier) << c.mode;
        r.AddScore(200);
        EXPECT_EQ(r.GetScore(), 500 + 200 * c.multiplier) << c.mode;
        EXPECT_EQ(Hud::GetShown(2).score, r.GetScore()) << c.mode;
        // The popup shows the points after multiplication, not the 200 passed in.
        EXPECT_EQ(Hud::GetShown(2).popupPoints, 200 * c.multiplier) << c.mode;
    }
    // The multiplier is the tuning value as it stands.
    const int32_t mega = Tuning::XScoreMultiplierMega;
    Tuning::XScoreMultiplierMega = 7;
    SetMode(0, 2);
    EXPECT_EQ(Record(0).GetMultipliedPoints(3), 21);
    // Tuning values are global, so the old one is put back for the tests that follow.
    Tuning::XScoreMultiplierMega = mega;

    // Once the player has finished, nothing more counts and nothing pops up.
    RunRecord& r = Record(1);
    r.AddScore(5);
    // A copy, so the later comparison sees whether the finished player's gain raised the popup
    // count.
    const Hud::Shown before = Hud::GetShown(1);
    SetPlayerFinished(1, true);
    r.AddScore(1000);
    EXPECT_EQ(r.GetScore(), 5);
    EXPECT_EQ(Hud::GetShown(1).popupCount, before.popupCount);

    // The score is never negative, and a huge gain stops at the largest score.
    r.SetScore(-40);
    EXPECT_EQ(r.GetScore(), 0);
    // Cleared first, because a finished player's gains are ignored and the negative gain would
    // then prove nothing.
    SetPlayerFinished(1, false);
    r.AddScore(-10);
    EXPECT_EQ(r.GetScore(), 0);
    SetMode(1, 5);
    // In mode 5 the gain is multiplied by 100, which already exceeds 32 bits before it is added,
    // so the product has to be limited as well as the sum.
    r.AddScore(INT32_MAX);
    EXPECT_EQ(r.GetScore(), INT32_MAX);
}

TEST_F(RunRecords, GoldKeysAndBonusPoints) {
    RunRecord& r = Record(0);
    r.SetGoldTotal(3);
    r.SetGold(7);
    EXPECT_EQ(r.GetGold(), 3) << "never above the total";
    // AddGold returns the new count. At the total it stays at 3, while from 0 it gives 1.
    EXPECT_EQ(r.AddGold(), 3);
    r.SetGold(-2);
    EXPECT_EQ(r.GetGold(), 0);
    EXPECT_EQ(r.AddGold(), 1);
    EXPECT_EQ(Hud::GetShown(0).gold, 1);
    r.SetKeys(2);
    EXPECT_EQ(Hud::GetShown(0).keys, 2);
    EXPECT_EQ(Hud::GetShown(1).keys, 0) << "each player's own counters";
    r.SetKeyTotal(4);
    EXPECT_EQ(r.GetKeyTotal(), 4);

    r.AddBonusPoints(kBonusGold, 100);
    r.AddBonusPoints(kBonusModeUps, 20);
    // Points of one kind add up, so 3 and 4 are read back as 7 under kind 3.
    r.AddBonusPoints(kBonusKeys, 3);
    r.AddBonusPoints(kBonusKeys, 4);
    // Only kinds 0 to 3 exist. Points for another kind are dropped, and reading one gives 0.
    r.AddBonusPoints(4, 99);
    r.AddBonusPoints(-1, 99);
    // Whether there is a treasure follows from its bonus points, so a single point is enough to
    // turn the answer.
    EXPECT_FALSE(r.HasTreasure());
    r.AddBonusPoints(kBonusTreasure, 1);
    EXPECT_TRUE(r.HasTreasure());
    EXPECT_EQ(r.GetBonusPoints(0), 100);
    EXPECT_EQ(r.GetBonusPoints(1), 20);
    EXPECT_EQ(r.GetBonusPoints(2), 1);
    EXPECT_EQ(r.GetBonusPoints(3), 7);
    EXPECT_EQ(r.GetBonusPoints(4), 0);

    // Flags 31, 32 and 64 are three flags, in words 0, 1 and 2.
    for (int n : {31, 32, 64, 127}) r.SetGoldFlag(n, true);
    // Numbers outside 0 to 127 are ignored and read as not set. The exact words checked below show
    // that they do not spill into a neighbour.
    r.SetGoldFlag(128, true);
    r.SetGoldFlag(-1, true);
    uint32_t words[4];
    r.GetGoldFlags(words);
    // Flag n is bit n % 32 of word n / 32, so 31 is the top bit of word 0, 32 the lowest bit of
    // word 1 and 127 the top bit of word 3.
    EXPECT_EQ(words[0], 0x80000000u);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(words[2], 1u);
    EXPECT_EQ(words[3], 0x80000000u);
    r.SetGoldFlag(32, false);
    EXPECT_FALSE(r.IsGoldFlagSet(32));
    EXPECT_TRUE(r.IsGoldFlagSet(31));
    EXPECT_TRUE(r.IsGoldFlagSet(64));
    EXPECT_FALSE(r.IsGoldFlagSet(128));
    const uint32_t set[4] = {1, 2, 3, 4};
    // Replaces the words instead of merging them: word 3 reads 4, with the bit of flag 127 gone.
    r.SetGoldFlags(set);
    r.GetGoldFlags(words);
    EXPECT_EQ(words[3], 4u);
}

// An ordinary level is Perfect with all of its gold, a total above zero and the top mode; a boss
// level always is. Perfect+ also needs a target offset of at most 1.0.
TEST_F(RunRecords, PerfectsTargetRingsAndBonuses) {
    const float none = kNoTargetOffset;
    struct Case {
        int level;
        int32_t goldTotal;
        int32_t gold;
        uint32_t mode;
        float offset;
        bool perfect;
        bool perfectPlus;
        int ring;
        int32_t targetBonus;
    };
    // The ring depends on the distance only, not the sign: 6 less the whole part, and 0 from 6.0
    // outwards. An offset of -1.5 gives 6 - 1 = 5. The ring is reported for every run, but its
    // bonus is paid only for a Perfect one, so ring 6 with a piece missing pays 0.
    const Case cases[] = {
        {4, 10, 10, 5, 0.5f, true, true, 6, 10000},
        {4, 10, 10, 5, 1.0f, true, true, 5, 7000},  // at most 1.0, but ring 5
        {4, 10, 10, 5, -1.5f, true, false, 5, 7000},
        {4, 10, 10, 5, 2.5f, true, false, 4, 4000},
        {4, 10, 10, 5, 3.5f, true, false, 3, 2000},
        {4, 10, 10, 5, 4.5f, true, false, 2, 1000},
        {4, 10, 10, 5, -5.5f, true, false, 1, 1},  // the outermost ring is a point
        {4, 10, 10, 5, 6.0f, true, false, 0, 0},
        {4, 10, 10, 5, none, true, false, 0, 0},
        {4, 10, 9, 5, 0.5f, false, false, 6, 0},   // one piece missing
        {4, 10, 10, 4, 0.5f, false, false, 6, 0},  // below the top mode
        {4, 0, 0, 5, 0.5f, false, false, 6, 0},    // a level without gold
        {19, 0, 0, 1, none, true, false, 0, 0},    // every boss run is Perfect
        {19, 5, 0, 0, 0.75f, true, true, 6, 10000},
    };
    for (const Case& c : cases) {
        // Set before anything is asked of the record, since level 19 makes the run Perfect
        // whatever the gold or mode.
        SetCurrentLevelIndex(c.level);
        RunRecord& r = Record(0);
        // Clears the total of the previous row, so the new total must be set before the gold,
        // which is clamped to it.
        r.ResetForLevel();
        r.SetGoldTotal(c.goldTotal);
        r.SetGold(c.gold);
        SetMode(0, c.mode);
        r.SetTargetOffset(c.offset);
        const std::string name = std::to_string(c.level) + "/" + std::to_string(c.gold) + "/" + std::to_string(c.mode) +
                                 "/" + std::to_string(c.offset);
        EXPECT_EQ(r.IsPerfect(), c.perfect) << name;
        EXPECT_EQ(r.IsPerfectPlus(), c.perfectPlus) << name;
        EXPECT_EQ(r.GetTargetRing(), c.ring) << name;
        EXPECT_EQ(r.GetTargetBonus(), c.targetBonus) << name;
        EXPECT_EQ(r.GetPerfectBonus(), c.perfect ? Tuning::XScoreBonusPerfect : 0) << name;
        EXPECT_EQ(r.GetPerfectPlusBonus(), c.perfectPlus ? Tuning::XScoreBonusPerfectPlus : 0) << name;
    }

    // The base score takes every bonus off again.
    SetCurrentLevelIndex(4);
    RunRecord& r = Record(0);
    r.ResetForLevel();
    r.SetGoldTotal(2);
    r.SetGold(2);
    SetMode(0, 5);
    r.SetTargetOffset(1.0f);
    r.AddBonusPoints(kBonusGold, 200);
    r.AddBonusPoints(kBonusKeys, 50);
    r.SetScore(5000000);
    // 250 is the 200 gold and 50 key points, and 7000 is ring 5 for an offset of 1.0. All gold in
    // the top mode at that offset also earns both Perfect bonuses.
    EXPECT_EQ(r.GetBaseScore(), 5000000 - 250 - Tuning::XScoreBonusPerfect - Tuning::XScoreBonusPerfectPlus - 7000);
    r.SetScore(0);
    // Unlike the score itself, the base score is not held at zero.
    EXPECT_EQ(r.GetBaseScore(), -250 - Tuning::XScoreBonusPerfect - Tuning::XScoreBonusPerfectPlus - 7000);

    // Modes 1 to 5 map to 0 to 4. Mode 0 and values above the ladder both give 0, in line with the
    // multiplier.
    const int modeIndex[] = {0, 0, 1, 2, 3, 4, 0};
    for (uint32_t level = 0; level < 7; ++level) {
        SetMode(0, level);
        EXPECT_EQ(r.GetModeIndex(), modeIndex[level]) << level;
    }
}

// Follows one record through a checkpoint, a restart and a new level, which each keep a different
// part of it.
TEST_F(RunRecords, CheckpointsAndRestarts) {
    RunRecord& r = Record(1);
    r.SetGoldTotal(20);
    r.SetGold(5);
    r.SetScore(1500);
    r.SetKeys(1);
    r.AddBonusPoints(kBonusGold, 40);
    r.SetGoldFlag(3, true);
    r.SetCollectedTreasure(7);
    // Taking the snapshot stores the values; the flag for having reached a checkpoint is set by a
    // call of its own.
    r.TakeSnapshot();
    r.SetCheckpointReached(true);

    // Collected since the checkpoint.
    r.SetGold(12);
    r.SetScore(9000);
    r.SetKeys(3);
    r.AddBonusPoints(kBonusGold, 60);
    r.AddBonusPoints(kBonusTreasure, 500);
    r.SetGoldFlag(9, true);
    r.SetCollectedTreasure(8);
    // Cleared so that the values checked below can only come from the restore itself.
    Hud::ClearShown();
    r.RestoreCheckpoint();
    EXPECT_EQ(r.GetGold(), 5);
    EXPECT_EQ(r.GetScore(), 1500);
    EXPECT_EQ(r.GetKeys(), 1);
    EXPECT_EQ(r.GetBonusPoints(kBonusGold), 40);
    // The treasure had no points when the snapshot was taken, so its 500 are lost, just as the
    // gold bonus falls from 100 back to 40.
    EXPECT_EQ(r.GetBonusPoints(kBonusTreasure), 0);
    EXPECT_TRUE(r.IsGoldFlagSet(3));
    EXPECT_FALSE(r.IsGoldFlagSet(9));
    EXPECT_EQ(r.GetCollectedTreasure(), 7);
    EXPECT_TRUE(r.HasReachedCheckpoint());
    EXPECT_EQ(Hud::GetShown(1).gold, 5);
    EXPECT_EQ(Hud::GetShown(1).score, 1500);
    EXPECT_EQ(Hud::GetShown(1).keys, 1);

    // The snapshot's gold is clamped to a total that has shrunk since.
    r.SetGoldTotal(2);
    // A snapshot can be restored more than once. It holds 5 gold, and the total of 2 limits what
    // comes back.
    r.RestoreCheckpoint();
    EXPECT_EQ(r.GetGold(), 2);

    r.SetGoldTotal(20);
    // A restart clears what was collected, including the gold flags, but keeps the level's gold
    // total and tells the HUD.
    r.ResetForRestart();
    EXPECT_EQ(r.GetGold(), 0);
    EXPECT_EQ(r.GetScore(), 0);
    EXPECT_EQ(r.GetKeys(), 0);
    EXPECT_EQ(r.GetBonusPoints(kBonusGold), 0);
    EXPECT_FALSE(r.IsGoldFlagSet(3));
    EXPECT_EQ(r.GetCollectedTreasure(), -1);
    EXPECT_EQ(r.GetGoldTotal(), 20);
    EXPECT_EQ(Hud::GetShown(1).score, 0);
    // A negative total is what the gold becomes.
    r.SetGoldTotal(-3);
    r.ResetForRestart();
    EXPECT_EQ(r.GetGold(), -3);

    // A new level: the totals go, the flags, snapshot and gold flags stay, and the HUD is not told.
    r.SetGoldTotal(6);
    r.SetGold(4);
    r.SetKeyTotal(2);
    r.SetTreasureIndex(3);
    r.SetTargetOffset(0.5f);
    // A restart would clear this flag, whereas ResetForLevel leaves it set, so code that starts a
    // level must set the gold flags itself.
    r.SetGoldFlag(100, true);
    r.SetResultsBlocked(true);
    r.TakeSnapshot();
    // Cleared so that a report from ResetForLevel would be noticed.
    Hud::ClearShown();
    r.ResetForLevel();
    EXPECT_EQ(r.GetGold(), 0);
    EXPECT_EQ(r.GetGoldTotal(), 0);
    EXPECT_EQ(r.GetKeyTotal(), 0);
    EXPECT_EQ(r.GetTreasureIndex(), -1);
    EXPECT_EQ(r.GetCollectedTreasure(), -1);
    EXPECT_EQ(r.GetTargetOffset(), kNoTargetOffset);
    EXPECT_TRUE(r.IsGoldFlagSet(100));
    EXPECT_TRUE(r.AreResultsBlocked());
    EXPECT_TRUE(r.HasReachedCheckpoint());
    EXPECT_EQ(Hud::GetShown(1).popupCount, 0);
    EXPECT_EQ(Hud::GetShown(1).gold, 0);
    // ResetForLevel has set the total to 0, and a restore clamps to the total, so without this
    // line the snapshot's 4 pieces would come back as 0.
    r.SetGoldTotal(6);
    r.RestoreCheckpoint();
    EXPECT_EQ(r.GetGold(), 4) << "the snapshot was kept";
}

TEST(FormatThousands, CommasEveryThreeDigits) {
    struct Case {
        uint64_t value;
        const char* text;
    };
    // The rows sit on both sides of each new comma. The last one shows that only the lowest nine
    // digits are split off in threes, while everything above them stays together.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1001, "1,001"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567890, "1,234,567,890"},
        {4294967296ull, "4,294,967,296"},  // beyond 32 bits
        {UINT64_MAX, "18446744073,709,551,615"},
    };
    for (const Case& c : cases) {
        // The longest text here has 23 characters, so 32 bytes hold it with its terminator.
        char buffer[32];
        EXPECT_TRUE(FormatThousands(buffer, sizeof buffer, c.value)) << c.text;
        EXPECT_STREQ(buffer, c.text);
    }
    // Room for five characters and the terminator. The full text 1,234,567 does not fit, so the
    // call returns false and leaves the beginning, still terminated.
    char small[6];
    EXPECT_FALSE(FormatThousands(small, sizeof small, 1234567));
    EXPECT_STREQ(small, "1,234");
}
