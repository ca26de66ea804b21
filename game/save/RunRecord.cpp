/*
 * Keeps a tally of score, gold, keys and bonus points per player and works out the Perfect and
 * target bonuses from it. The setters of score, gold and keys also pass the new value to SaveUi,
 * so the display follows the tally. TakeSnapshot copies the tally and RestoreCheckpoint brings it
 * back. SetGold clamps to the level's gold total, so that total has to stand before gold is
 * counted or restored. GetRunRecord answers null until CreateRunRecords has run.
 */
#include "game/save/RunRecord.h"

#include <cmath>
#include <cstring>

#include "engine/core/Str.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/SaveGameUi.h"
#include "game/tuning/TuningValues.h"

namespace {

constexpr int kTargetRingCount = 6;
// Points by ring 1 (outermost) to 6: the outermost ring is worth a point.
constexpr int32_t kTargetBonus[kTargetRingCount] = {1, 1000, 2000, 4000, 7000, 10000};
// Inclusive limit: an offset of exactly 1.0 is still Perfect Plus, although GetTargetRing puts it
// in ring 5, which takes distances from 1 to just below 2.
constexpr float kPerfectPlusOffset = 1.0f;

RunRecord* g_runRecords[kPlayerCount] = {};

int32_t Saturate(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t ScoreMultiplier(int player) { return Players::GetScoreMultiplier(player); }

uint32_t ModeLevel(int player) {
    uint32_t level = 0;
    return Players::GetModeLevel(player, &level) ? level : 0;
}

bool ValidGoldFlag(int n) { return n >= 0 && n < kGoldFlagCount; }

}  // namespace

RunRecord::RunRecord(int playerIndex)
    : m_now(),
      m_snapshot(),
      m_targetOffset(kNoTargetOffset),
      m_playerIndex(playerIndex),
      m_goldTotal(0),
      m_keyTotal(0),
      m_treasureNumber(-1),
      m_checkpointReached(false),
      m_resultsBlocked(false) {
    m_now.collectedTreasure = -1;
}

void RunRecord::SetScore(int32_t points) {
    m_now.score = points > 0 ? points : 0;
    SaveUi::SetScore(m_playerIndex, m_now.score);
}

// The product is taken in 64 bits because points times multiplier can exceed 32. The score stays
// between 0 and INT32_MAX, but the popup gets the gain itself: a score of 100 with a gain of -300
// becomes 0, and the popup is given -300.
void RunRecord::AddScore(int32_t points) {
    if (Players::IsFinished(m_playerIndex)) return;
    const int64_t gained = static_cast<int64_t>(points) * ScoreMultiplier(m_playerIndex);
    const int64_t score = m_now.score + gained;
    SetScore(score > INT32_MAX ? INT32_MAX : static_cast<int32_t>(score < 0 ? 0 : score));
    SaveUi::ShowScorePopup(m_playerIndex, Saturate(gained));
}

int32_t RunRecord::GetMultipliedPoints(int32_t points) const {
    return Saturate(static_cast<int64_t>(points) * ScoreMultiplier(m_playerIndex));
}

// Records the points in the breakdown without touching the score. GetBaseScore subtracts them
// again, so they must also have gone into the score for the base to come out right.
void RunRecord::AddBonusPoints(int kind, int32_t points) {
    if (kind < 0 || kind >= kBonusKindCount) return;
    m_now.bonus[kind] = Saturate(static_cast<int64_t>(m_now.bonus[kind]) + points);
}

int32_t RunRecord::GetBonusPoints(int kind) const {
    return kind >= 0 && kind < kBonusKindCount ? m_now.bonus[kind] : 0;
}

void RunRecord::SetGold(int32_t gold) {
    if (gold < 0) gold = 0;
    // A negative total wins over the lower bound.
    if (gold > m_goldTotal) gold = m_goldTotal;
    m_now.gold = gold;
    SaveUi::SetGold(m_playerIndex, m_now.gold);
}

int32_t RunRecord::AddGold() {
    SetGold(m_now.gold < INT32_MAX ? m_now.gold + 1 : m_now.gold);
    return m_now.gold;
}

void RunRecord::SetKeys(int32_t keys) {
    m_now.keys = keys;
    SaveUi::SetKeys(m_playerIndex, keys);
}

void RunRecord::SetGoldFlag(int n, bool on) {
    if (!ValidGoldFlag(n)) return;
    const uint32_t bit = 1u << (n % 32);
    if (on) {
        m_now.goldFlags[n / 32] |= bit;
    } else {
        m_now.goldFlags[n / 32] &= ~bit;
    }
}

bool RunRecord::IsGoldFlagSet(int n) const {
    return ValidGoldFlag(n) && (m_now.goldFlags[n / 32] & (1u << (n % 32))) != 0;
}

void RunRecord::GetGoldFlags(uint32_t out[kGoldFlagWords]) const {
    std::memcpy(out, m_now.goldFlags, sizeof m_now.goldFlags);
}

void RunRecord::SetGoldFlags(const uint32_t flags[kGoldFlagWords]) {
    std::memcpy(m_now.goldFlags, flags, sizeof m_now.goldFlags);
}

bool RunRecord::IsPerfect() const {
    // Every run of a boss level counts as Perfect.
    if (GetCurrentLevelIndex() == kBossLevelIndex) return true;
    // The total must be at least 1, or a level without gold would pass with 0 of 0.
    return m_goldTotal >= 1 && m_now.gold == m_goldTotal && ModeLevel(m_playerIndex) == kTopModeLevel;
}

bool RunRecord::IsPerfectPlus() const { return IsPerfect() && std::fabs(m_targetOffset) <= kPerfectPlusOffset; }

int32_t RunRecord::GetPerfectBonus() const { return IsPerfect() ? Tuning::XScoreBonusPerfect : 0; }

int32_t RunRecord::GetPerfectPlusBonus() const { return IsPerfectPlus() ? Tuning::XScoreBonusPerfectPlus : 0; }

int RunRecord::GetTargetRing() const {
    const float d = std::fabs(m_targetOffset);
    for (int ring = kTargetRingCount; ring >= 1; --ring)
        if (d < static_cast<float>(kTargetRingCount + 1 - ring)) return ring;
    return 0;
}

int32_t RunRecord::GetTargetBonus() const {
    if (!IsPerfect()) return 0;
    const int ring = GetTargetRing();
    return ring >= 1 ? kTargetBonus[ring - 1] : 0;
}

int RunRecord::GetModeIndex() const {
    const uint32_t level = ModeLevel(m_playerIndex);
    return level >= 1 && level <= kTopModeLevel ? static_cast<int>(level - 1) : 0;
}

// Expects a score that already holds the recorded bonuses and the Perfect, Perfect Plus and target
// bonuses. A score of 5000 with bonuses of 700 and 300 and no Perfect gives 4000. Called before
// they were added, it comes out too low or negative.
int32_t RunRecord::GetBaseScore() const {
    // Wraps as 32-bit arithmetic does, without signed overflow.
    uint32_t base = static_cast<uint32_t>(m_now.score);
    for (int32_t bonus : m_now.bonus) base -= static_cast<uint32_t>(bonus);
    base -= static_cast<uint32_t>(GetPerfectBonus());
    base -= static_cast<uint32_t>(GetPerfectPlusBonus());
    base -= static_cast<uint32_t>(GetTargetBonus());
    int32_t result;
    std::memcpy(&result, &base, sizeof result);
    return result;
}

void RunRecord::TakeSnapshot() { m_snapshot = m_now; }

// Gold, score and keys go back through their setters so that the display shows the restored
// values. The gold and key totals and the target offset are not part of the tally and stay.
void RunRecord::RestoreCheckpoint() {
    const Tally kept = m_snapshot;
    std::memcpy(m_now.bonus, kept.bonus, sizeof kept.bonus);
    std::memcpy(m_now.goldFlags, kept.goldFlags, sizeof kept.goldFlags);
    m_now.collectedTreasure = kept.collectedTreasure;
    SetGold(kept.gold);
    SetScore(kept.score);
    SetKeys(kept.keys);
}

void RunRecord::ResetForRestart() {
    std::memset(m_now.bonus, 0, sizeof m_now.bonus);
    std::memset(m_now.goldFlags, 0, sizeof m_now.goldFlags);
    m_now.collectedTreasure = -1;
    SetGold(0);
    SetScore(0);
    SetKeys(0);
}

// Writes the fields directly, so SaveUi is not told, unlike in ResetForRestart. The totals belong
// to the old level and go too; with a total of 0, SetGold stores 0 until a new one is set.
void RunRecord::ResetForLevel() {
    m_now.score = 0;
    m_now.gold = 0;
    m_now.keys = 0;
    std::memset(m_now.bonus, 0, sizeof m_now.bonus);
    m_now.collectedTreasure = -1;
    m_goldTotal = 0;
    m_keyTotal = 0;
    m_treasureNumber = -1;
    m_targetOffset = kNoTargetOffset;
}

void CreateRunRecords() {
    DestroyRunRecords();
    for (int i = 0; i < kPlayerCount; ++i) g_runRecords[i] = new RunRecord(i);
}

void DestroyRunRecords() {
    for (RunRecord*& record : g_runRecords) {
        delete record;
        record = nullptr;
    }
}

RunRecord* GetRunRecord(int player) { return player >= 0 && player < kPlayerCount ? g_runRecords[player] : nullptr; }

bool FormatThousands(char* buffer, int size, uint64_t value) {
    // 64-bit values go through 64-bit conversions.
    const unsigned long long v = value;
    // Later groups are padded to keep inner zeros: 1005 gives 1,005 and 1234567 gives 1,234,567.
    // Beyond billions the first group simply grows, as in 1234,000,000,000.
    if (v >= 1000000000ull)
        return StrFormat(buffer, size, "%llu,%03llu,%03llu,%03llu", v / 1000000000ull, v / 1000000ull % 1000ull,
                         v / 1000ull % 1000ull, v % 1000ull);
    if (v >= 1000000ull)
        return StrFormat(buffer, size, "%llu,%03llu,%03llu", v / 1000000ull, v / 1000ull % 1000ull, v % 1000ull);
    if (v >= 1000ull) return StrFormat(buffer, size, "%llu,%03llu", v / 1000ull, v % 1000ull);
    return StrFormat(buffer, size, "%llu", v);
}
