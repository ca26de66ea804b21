#pragma once
// Writes music files ("mus", version 4) in the layout of
// game/sound/MusicFileFormat.h: the fixed part, then the sound-group names,
// the chord table (every section's chords in section order), the note table
// (every chord's notes in chord order) and the level values.

#include <cstdint>
#include <string>
#include <vector>

struct MusicNoteDef {
    int32_t id = 0;
    int32_t eventIndex = -1;
    std::vector<int32_t> successors;  // at most 14; the rest of the field is -1
};

struct MusicChordDef {
    int32_t id = 0;
    std::vector<MusicNoteDef> notes;
};

struct MusicSectionDef {
    int32_t stemEvent = -1;
    std::vector<int32_t> sequence;  // at most 32 chord ids
    std::vector<MusicChordDef> chords;
};

struct MusicLevelValueDef {
    int32_t key = 0;
    float values[5] = {};  // mode levels 1 to 5
};

struct MusicFileDef {
    uint32_t version = 4;
    std::string name;  // at most 32 characters
    MusicSectionDef sections[6];
    std::vector<std::string> soundGroups;  // each at most 32 characters
    std::vector<MusicLevelValueDef> levelValues;
};

// The file's bytes; false, with a reason in *error, when the def breaks a rule above.
bool BuildMusicFile(const MusicFileDef& music, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteMusicFile(const std::string& path, const MusicFileDef& music, std::string* error);
