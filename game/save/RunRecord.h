#pragma once
// What one local player has achieved in the level being played: score,
// gold, keys, the points of each bonus kind, the gold pieces taken, the
// treasure, the final target shot, and a snapshot of it all at the last
// checkpoint. One record per player index 0 to 3; never saved. Every change
// of the score, gold or keys is shown on the player's HUD counters.
// Main thread only.

#include <cstddef>
#include <cstdint>

// Bonus kinds of AddBonusPoints and GetBonusPoints.
constexpr int kBonusGold = 0;
constexpr int kBonusModeUps = 1;
constexpr int kBonusTreasure = 2;
constexpr int kBonusKeys = 3;
constexpr int kBonusKindCount = 4;

constexpr int kGoldFlagCount = 128;
constexpr int kGoldFlagWords = kGoldFlagCount / 32;
// The target offset of a run without a final shot: the largest float.
constexpr float kNoTargetOffset = 3.4028235e38f;

class RunRecord {
public:
    // A fresh record: all zero, no collected treasure (-1), no target
    // offset, no treasure in the level (-1).
    explicit RunRecord(int playerIndex);

    int GetPlayerIndex() const { return m_playerIndex; }

    int32_t GetScore() const { return m_now.score; }
    // Stores max(points, 0).
    void SetScore(int32_t points);
    // Nothing once the player has finished the level. Else adds points times
    // the multiplier of the player's mode (the score saturates at the largest
    // i32 and never goes below 0) and pops the multiplied points up.
    void AddScore(int32_t points);
    // points times the multiplier of the player's current mode (1 without a mode).
    int32_t GetMultipliedPoints(int32_t points) const;
    // kind 0 to 3 (kBonusGold ...); other kinds add nothing and read 0.
    void AddBonusPoints(int kind, int32_t points);
    int32_t GetBonusPoints(int kind) const;

    int32_t GetGold() const { return m_now.gold; }
    // Clamped to 0, then to the gold total.
    void SetGold(int32_t gold);
    // One more, within the gold total; answers the new gold.
    int32_t AddGold();
    int32_t GetGoldTotal() const { return m_goldTotal; }
    void SetGoldTotal(int32_t total) { m_goldTotal = total; }
    int32_t GetKeys() const { return m_now.keys; }
    void SetKeys(int32_t keys);
    int32_t GetKeyTotal() const { return m_keyTotal; }
    void SetKeyTotal(int32_t total) { m_keyTotal = total; }

    // Gold piece n (0 to 127) taken in this run; other n do nothing and read false.
    void SetGoldFlag(int n, bool on);
    bool IsGoldFlagSet(int n) const;
    void GetGoldFlags(uint32_t out[kGoldFlagWords]) const;
    void SetGoldFlags(const uint32_t flags[kGoldFlagWords]);

    // The treasure taken by the treasure beat; -1 none.
    int32_t GetCollectedTreasure() const { return m_now.collectedTreasure; }
    void SetCollectedTreasure(int32_t treasure) { m_now.collectedTreasure = treasure; }
    // The level's treasure numbered from 1 (its save flag is number - 1); 0 or less: none.
    int32_t GetTreasureIndex() const { return m_treasureNumber; }
    void SetTreasureIndex(int32_t number) { m_treasureNumber = number; }
    // Treasure bonus points of at least 1.
    bool HasTreasure() const { return m_now.bonus[kBonusTreasure] >= 1; }
    // Distance of the final cannon shot's hit from the target's centre.
    float GetTargetOffset() const { return m_targetOffset; }
    void SetTargetOffset(float offset) { m_targetOffset = offset; }
    void SetCheckpointReached(bool reached) { m_checkpointReached = reached; }
    bool HasReachedCheckpoint() const { return m_checkpointReached; }
    // Set at the level's set-up from its data: while player 0's is set the
    // level's results, achievements and score posts are skipped.
    void SetResultsBlocked(bool blocked) { m_resultsBlocked = blocked; }
    bool AreResultsBlocked() const { return m_resultsBlocked; }

    // Always in level 19 of a world (the boss level); else all the level's
    // gold (at least one piece) taken in the top mode.
    bool IsPerfect() const;
    // Perfect, with the final shot at most 1.0 from the target's centre.
    bool IsPerfectPlus() const;
    // "xScore - BonusPerfect" and "xScore - BonusPerfectPlus" when earned, else 0.
    int32_t GetPerfectBonus() const;
    int32_t GetPerfectPlusBonus() const;
    // 6 for a shot less than 1 from the centre, down to 1 for less than 6; else 0.
    int GetTargetRing() const;
    // By ring 1 to 6: 1, 1000, 2000, 4000, 7000, 10000; 0 without a ring or a Perfect.
    int32_t GetTargetBonus() const;
    // The mode level 1 to 5 as 0 to 4; 0 for any other level.
    int GetModeIndex() const;
    // The score less the bonus counters and the Perfect, Perfect+ and target
    // bonuses (32-bit arithmetic).
    int32_t GetBaseScore() const;

    // Keeps the counters, gold flags, gold, score, keys and collected
    // treasure; taken when the player passes a checkpoint.
    void TakeSnapshot();
    // Puts them back (gold clamped, score at least 0) and shows them.
    void RestoreCheckpoint();
    // The level from its start: the kept values zero, no collected treasure, shown.
    void ResetForRestart();
    // A newly loaded level: score, gold, keys, counters and totals zero, no
    // treasure, no target offset; the gold flags, the snapshot and the two
    // flags stay; nothing is shown.
    void ResetForLevel();

private:
    // What a checkpoint keeps: twelve 32-bit words.
    struct Tally {
        int32_t bonus[kBonusKindCount];
        uint32_t goldFlags[kGoldFlagWords];
        int32_t gold;
        int32_t score;
        int32_t keys;
        int32_t collectedTreasure;
    };
    static_assert(sizeof(Tally) == 12 * 4, "a checkpoint keeps twelve words");

    Tally m_now;
    Tally m_snapshot;
    float m_targetOffset;
    int m_playerIndex;
    int32_t m_goldTotal;
    int32_t m_keyTotal;
    int32_t m_treasureNumber;
    bool m_checkpointReached;
    bool m_resultsBlocked;
};

// The four records, player indices 0 to 3 (game start-up; again replaces them).
void CreateRunRecords();
void DestroyRunRecords();
// Null for an index outside 0 to 3 or before CreateRunRecords.
RunRecord* GetRunRecord(int player);

// The value with a comma every three digits ("1,234,567"); false when it
// did not fit in size bytes (then cut, still terminated).
bool FormatThousands(char* buffer, int size, uint64_t value);
