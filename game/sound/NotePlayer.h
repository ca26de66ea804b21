#pragma once
// Picks the short melodic notes of gameplay events (collecting, hitting and
// touching beats, changing mode) so that they fit the chord the music is on.
// It holds, per mode level, the music's chord sequence (one chord per beat)
// and per (level, chord) the notes with their events and the notes that may
// follow each; the music player sets its chord with every stem change. A
// pick is an event index for the caller to play, or -1 for none; until the
// picks follow the chords every pick is -1. A member of the music player;
// main thread only.

#include <cstdint>
#include <map>

#include "engine/core/DynArray.h"
#include "game/sound/MusicData.h"

// One way on from a note: the successor, and the notes that may follow both
// the note and that successor.
struct NoteGroup {
    DynArray<int32_t> followers;
    int32_t successor = -1;
};

// For tests: answers PickNote in place of the chords; null for none.
using NotePickSource = int (*)(int kind, float y, uint32_t player);

class NotePlayer {
public:
    using NoteGroups = DynArray<NoteGroup>;
    // Per level: chord id -> note id -> its groups, and chord id -> note id -> event.
    using SuccessorMap = std::map<int32_t, std::map<int32_t, NoteGroups>>;
    using NoteEventMap = std::map<int32_t, std::map<int32_t, int32_t>>;

    // Adds the music's sequences and notes for the six levels: each chord
    // sequence's first sequence-length entries; per chord its note ids with
    // the event of the first record of each id, one group per successor, and
    // each group's followers. Adds to what is there; Clear drops it.
    void Load(const MusicSection (&sections)[kMusicSectionCount],
              const MusicChordTable (&chordTables)[kMusicSectionCount]);
    // Empties every sequence and map.
    void Clear();
    // Beat and bar 0, their previous values -1; chord, previous chord and
    // last note -1; the alternate flag and the step counts 0. The music
    // level and the harmony note stay.
    void Reset();
    // The chord of the level's sequence at the current beat and bar becomes
    // the chord (chord 0 for an empty sequence), the old one the previous
    // chord; nothing for a level outside 0 to 5.
    void TakeChordOfLevel(int level);

    void SetMusicLevel(uint32_t level) { m_musicLevel = level; }
    uint32_t GetMusicLevel() const { return m_musicLevel; }
    int32_t GetChord() const { return m_chord; }
    int32_t GetPreviousChord() const { return m_previousChord; }
    int32_t GetBeatIndex() const { return m_beatIndex; }
    int32_t GetBarIndex() const { return m_barIndex; }
    int32_t GetLastNote() const { return m_lastNote; }
    // Level 0 to 5 (any other reads as level 0).
    const DynArray<int32_t>& GetChordSequence(int level) const { return m_sequences[LevelSlot(level)]; }
    const SuccessorMap& GetSuccessors(int level) const { return m_successors[LevelSlot(level)]; }
    const NoteEventMap& GetNoteEvents(int level) const { return m_noteEvents[LevelSlot(level)]; }

    // kind 1: a run note that moves with the object's height y; kind 0 a
    // melodic note. player: 0..3.
    int PickNote(int kind, float y, uint32_t player) {
        if (g_pickSource != nullptr) return g_pickSource(kind, y, player);
        return -1;
    }
    static void SetPickSource(NotePickSource source) { g_pickSource = source; }
    // The announce note of the player's mode level on the current chord.
    int PickModeNote(uint32_t player) {
        (void)player;
        return -1;
    }
    // Two notes of the chord in turn, for one beat type's success.
    int PickAlternatingNote(uint32_t player) {
        (void)player;
        return -1;
    }

private:
    static int LevelSlot(int level) { return level >= 0 && level < kMusicSectionCount ? level : 0; }
    // Links the followers of every group of the (level, chord)'s notes.
    static void LinkFollowers(std::map<int32_t, NoteGroups>& notes);

    uint32_t m_musicLevel = 1;
    int32_t m_lastNote = -1;
    int32_t m_harmonyNote = -1;
    bool m_alternate = false;
    int32_t m_beatIndex = 0;
    int32_t m_barIndex = 0;
    int32_t m_previousBeatIndex = -1;
    int32_t m_previousBarIndex = -1;
    int32_t m_chord = -1;
    int32_t m_previousChord = -1;
    int32_t m_stepsSinceNote = 0;
    int32_t m_stepsSinceRunNote = 0;
    int32_t m_stepsSinceAlternatingNote = 0;
    SuccessorMap m_successors[kMusicSectionCount];
    NoteEventMap m_noteEvents[kMusicSectionCount];
    DynArray<int32_t> m_sequences[kMusicSectionCount];
    static inline NotePickSource g_pickSource = nullptr;
};
