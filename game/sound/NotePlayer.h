#pragma once
// Picks the short melodic notes of gameplay events (collecting, hitting and
// touching beats, changing mode) so that they fit the chord the music is on.
// It holds, per mode level, the music's chord sequence (one chord per beat)
// and per (level, chord) the notes with their events and the notes that may
// follow each. It counts steps, the quarter beats of the game beat clock (16
// to a bar), and moves the chord on each beat; the music player sets its
// chord with every stem change too. A pick is an event index for the caller
// to play, or -1 for none; random choices are GameRand's. A member of the
// music player; main thread only.

#include <cstdint>
#include <map>

#include "engine/core/DynArray.h"
#include "game/sound/MusicData.h"
#include "game/sound/SoundBeatCallback.h"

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
    NotePlayer() = default;
    // The game clock outlives the note player: it must not keep the step callback.
    ~NotePlayer();
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    using NoteGroups = DynArray<NoteGroup>;
    // Per level: chord id -> note id -> its groups, and chord id -> note id -> event.
    using SuccessorMap = std::map<int32_t, std::map<int32_t, NoteGroups>>;
    using NoteEventMap = std::map<int32_t, std::map<int32_t, int32_t>>;

    // Adds the music's sequences and notes for the six levels: each chord
    // sequence's first sequence-length entries; per chord its note ids with
    // the event of the first record of each id, one group per successor, and
    // each group's followers. Adds to what is there; Clear drops it. Starts
    // listening to the game beat clock's quarter beats (when it exists).
    void Load(const MusicSection (&sections)[kMusicSectionCount],
              const MusicChordTable (&chordTables)[kMusicSectionCount]);
    // Empties every sequence and map and stops listening to the quarter beats.
    void Clear();
    // Beat and bar 0, their previous values -1; chord, previous chord and
    // last note -1; the alternate flag and the step counts 0. The music
    // level and the harmony note stay.
    void Reset();
    // The chord of the level's sequence at the current beat and bar becomes
    // the chord (chord 0 for an empty sequence), the old one the previous
    // chord; nothing for a level outside 0 to 5.
    void TakeChordOfLevel(int level);
    // A quarter beat, step 0 to 15 of the bar: the beat and bar of the next
    // step, the step counts (a melody is forgotten after 24 steps without a
    // note), the chord of the music level's sequence on each new beat, and
    // while "Debug - Enable" is set the debug plot's chord and stale texts.
    void OnStep(uint32_t step);

    void SetMusicLevel(uint32_t level) { m_musicLevel = level; }
    uint32_t GetMusicLevel() const { return m_musicLevel; }
    int32_t GetChord() const { return m_chord; }
    int32_t GetPreviousChord() const { return m_previousChord; }
    int32_t GetBeatIndex() const { return m_beatIndex; }
    int32_t GetBarIndex() const { return m_barIndex; }
    int32_t GetPreviousBarIndex() const { return m_previousBarIndex; }
    // The bar count restarts here (the run's count-in ends): bar, then the previous bar.
    void SetBarIndices(int32_t bar, int32_t previous) {
        m_barIndex = bar;
        m_previousBarIndex = previous;
    }
    int32_t GetLastNote() const { return m_lastNote; }
    // Level 0 to 5 (any other reads as level 0).
    const DynArray<int32_t>& GetChordSequence(int level) const { return m_sequences[LevelSlot(level)]; }
    const SuccessorMap& GetSuccessors(int level) const { return m_successors[LevelSlot(level)]; }
    const NoteEventMap& GetNoteEvents(int level) const { return m_noteEvents[LevelSlot(level)]; }

    // A note of the chord for a gameplay event of player 0..3, on the notes
    // of its mode level (the music level on a boss level); within three steps
    // after a beat tick the chord of the beat before. Within a step of a note
    // it gives a harmony note to it, once per step ("Sound - Allow Chording"
    // off: not in the note's own step). Else kind 1 runs up or down the chord
    // with the object's height y (a new run after 25 steps without one), and
    // any other kind steps from the last note (-1 when asked again within a
    // step without a melody). -1 without a chord, for a chord outside 0 to 5
    // or a level above 5; a (level, chord) without notes also logs "<%s, %s>
    // doesn't have any notes".
    int PickNote(int kind, float y, uint32_t player);
    static void SetPickSource(NotePickSource source) { g_pickSource = source; }
    // The announce note of the player's mode level on the current chord (the
    // sound of id 0 at Nether); -1 without a chord, for a chord outside 0 to
    // 5, a level above 5 or no mode.
    int PickModeNote(uint32_t player);
    // Two notes of the chord in turn (nine times in ten it alternates), for
    // one beat type's success, at the player's mode level (the music level on
    // a boss level). In world 2 on an odd level on chord 0, the second note
    // on set beats of the sequence's bars. -1 without a chord, for a chord
    // outside 0 to 5 and a level of 0 or above 5.
    int PickAlternatingNote(uint32_t player);

private:
    static int LevelSlot(int level) { return level >= 0 && level < kMusicSectionCount ? level : 0; }
    // Links the followers of every group of the (level, chord)'s notes.
    static void LinkFollowers(std::map<int32_t, NoteGroups>& notes);
    // The level a pick uses: the music level on a boss level, else the
    // player's mode level; -1 when there is none.
    int PickLevel(uint32_t player) const;
    int PickHarmony(const std::map<int32_t, NoteGroups>& notes, const std::map<int32_t, int32_t>& events, int kind);
    int PickMelody(const std::map<int32_t, int32_t>& events, int kind, float y);
    // The chord's index of the last note (0 when it is none of them), one up
    // or down at random.
    int StepFromLastNote(const std::map<int32_t, int32_t>& events) const;
    static int PositionOf(const std::map<int32_t, int32_t>& events, int32_t note);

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
    SoundBeatCallback<NotePlayer> m_stepCallback{this, &NotePlayer::OnStep};
    static inline NotePickSource g_pickSource = nullptr;
    // The height of the object of the last run note, shared by all players.
    static inline float g_lastHeight = 0.0f;
};
