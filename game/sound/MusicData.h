#pragma once
// What a music file holds, as the game keeps it: per mode level (section)
// the stem event and the chord sequence, and the chords with their notes;
// the sound groups to load with it and the per-level values. Read by
// ReadMusicFile, kept by MusicResource, used by the music and note players.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/sound/MusicFileFormat.h"

constexpr int kChordCount = 6;

// "C", "F", "G", "Amin", "Bb", "Bb2" for chords 0 to 5, "InvalidChord" otherwise.
const char* GetChordName(int32_t chord);

struct MusicNote {
    int32_t id = -1;  // within its chord; notes are walked in ascending id
    int32_t eventIndex = -1;
    uint32_t successorCount = 0;  // the leading non-negative successors, 0 to 14
    int32_t successors[kMusicSuccessorCount] = {};
};

struct MusicChord {
    int32_t id = -1;  // 0 to 5 in the game's files
    DynArray<MusicNote> notes;
};

struct MusicSection {
    int32_t stemEvent = -1;  // read for sections 1 to 5
    uint32_t sectionIndex = 0;
    uint32_t sequenceLength = 0;                // at most 32
    int32_t sequence[kMusicSequenceSize] = {};  // chord ids, one per beat
};

struct MusicChordTable {
    uint32_t sectionIndex = UINT32_MAX;  // until loaded
    DynArray<MusicChord> chords;
};

struct MusicLevelValue {
    int32_t key = 0;
    float values[kMusicLevelValueCount] = {};  // mode levels 1 to 5; level 0 takes level 1's
};

struct MusicGroupName {
    char text[kMusicGroupNameSize + 1] = {};
};

struct MusicFileContents {
    char name[kMusicNameSize + 1] = {};
    MusicSection sections[kMusicSectionCount];
    MusicChordTable chordTables[kMusicSectionCount];
    DynArray<MusicGroupName> groupNames;    // in file order
    DynArray<MusicLevelValue> levelValues;  // in file order
};
