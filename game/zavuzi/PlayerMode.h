#pragma once
// The mode ladder of each player: a level from 0 (Nether) to 5 (Extra), and
// the record of each level with its score multiplier (the tuning rows
// "xScore - MultiplierNether" to "xScore - MultiplierExtra"). Until the
// ladder itself exists this is the level and the multipliers alone.
// Main thread only.

#include <cstdint>

constexpr uint32_t kModeLevelCount = 6;
constexpr uint32_t kTopModeLevel = 5;    // Extra: a Perfect needs it
constexpr uint32_t kStartModeLevel = 1;  // Hyper: every level starts here

class ModeRecord {
public:
    ModeRecord(uint32_t level, const int32_t* multiplier) : m_level(level), m_multiplier(multiplier) {}
    uint32_t GetLevel() const { return m_level; }
    // The tuning value as it stands now.
    int32_t GetScoreMultiplier() const { return *m_multiplier; }

private:
    uint32_t m_level;
    const int32_t* m_multiplier;
};

struct PlayerMode {
    // The record of the current level; Hyper's for a level of 6 or more.
    const ModeRecord* GetRecord() const;

    uint32_t playerIndex;
    uint32_t level;  // read and written directly by the players and the level end
};

// Every player back at the start level.
void CreatePlayerModes();
// At shutdown; the modes hold nothing to free.
void DestroyPlayerModes();
// The mode of player 0 to 3; null for any other index.
PlayerMode* GetPlayerMode(int player);
