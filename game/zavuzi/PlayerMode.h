#pragma once
// The mode ladder of each player: a level from 0 (Nether) to 5 (Extra). A
// player starts every level in Hyper and steps up one level at a time to
// Extra; Nether is below the ladder and is only ever set directly. Each
// level has a record with its score multiplier (the tuning rows "xScore -
// MultiplierNether" to "xScore - MultiplierExtra", read when asked) and its
// mode effects; world 4 has its own "Techno" records, Nether is shared.
// Main thread only.

#include <cstdint>

#include "game/levels/GameEffectSet.h"
#include "game/levels/PlayerFacts.h"

class ModeRecord {
public:
    // effectsFile: a static name, or null for a level without effects.
    ModeRecord(uint32_t level, const int32_t* multiplier, const char* effectsFile);
    ModeRecord(const ModeRecord&) = delete;
    ModeRecord& operator=(const ModeRecord&) = delete;

    uint32_t GetLevel() const { return m_level; }
    // The tuning value as it stands now.
    int32_t GetScoreMultiplier() const { return *m_multiplier; }
    // The level's effects; bound from CreatePlayerModes to DestroyPlayerModes.
    GameEffectSet* GetEffect() { return &m_effects; }

private:
    uint32_t m_level;
    uint32_t m_reserved = 0;
    const int32_t* m_multiplier;
    GameEffectSet m_effects;
};

class PlayerMode {
public:
    explicit PlayerMode(uint32_t player) : playerIndex(player) {}

    // The record of the current level; Hyper's for a level of 6 or more.
    ModeRecord* GetRecord() const { return GetRecordForLevel(level); }
    // From the Techno table while world 4 is current, else the normal one;
    // the table's Hyper record for a level of 6 or more.
    ModeRecord* GetRecordForLevel(uint32_t modeLevel) const;

    // A changed level is shown on the HUD; the level is stored; the music
    // follows the players when it plays a layer; with announce, a changed
    // level plays the note player's mode note on the beat at the music's
    // level value of key 6 (when there is a sound manager and a note).
    void SetMode(uint32_t modeLevel, bool announce);
    // Stores the level and lets the music follow; no HUD, no note.
    void SetModeQuiet(uint32_t modeLevel);
    // One step up, announced: Hyper to Mega ... Ultra to Extra (a level of 6
    // or more steps as Hyper); nothing at Nether or Extra.
    void ModeUp();
    // Back to Hyper at a level (re)start, announced outside the retro worlds.
    void Reset();

    uint32_t playerIndex;
    // 1 at creation; read directly by others, and written directly by the
    // level-end shortcut (with no side effect).
    uint32_t level = kStartModeLevel;
};

// The four modes (players 0 to 3, at Hyper), then every record's effects
// bound. Modes made before are deleted first.
void CreatePlayerModes();
// The same without binding any effects, for code that runs without the
// resource manager (tests of the score and results).
void CreatePlayerModesWithoutEffects();
// Releases every record's effects, then deletes the modes.
void DestroyPlayerModes();
// The mode of player 0 to 3; null for any other index and outside
// CreatePlayerModes ... DestroyPlayerModes.
PlayerMode* GetPlayerMode(int player);
