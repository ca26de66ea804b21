/*
 * Builds the demo level's music description in memory and writes it as one file. Six sections
 * share the same chords and sequence and differ only in their stem event. A list of level values
 * follows, first the keys with their own volumes, then the effect keys at one flat value. The key
 * list handed to callers comes from the same two tables in the same order, so a key added to
 * either table shows up in both.
 */
#include "tools/mkdata/DemoLevelMusic.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kFirstLayerEvent = 1200;
constexpr int kFirstNoteEvent = 1100;
// The sequence uses chords 0 to 3; 4 and 5 are still defined in each section.
constexpr int kChords = 6;
constexpr int kNotesPerChord = 3;
// One chord per beat: C, A minor, F, G, a bar each.
const std::vector<int32_t> kSequence = {0, 0, 0, 0, 3, 3, 3, 3, 1, 1, 1, 1, 2, 2, 2, 2};

// Keys and the level-1 value; each level above adds the step.
struct KeyValue {
    int key;
    float hyper;
    float step;
};
// 0 the layers' volumes, 1 melodic, 2 run and 3 alternating notes, 6 the
// mode announce, 18 the beat loop; the rest are the beats' and bosses' sounds.
const KeyValue kSpecialKeys[] = {{0, 0.8f, 0.02f}, {1, 0.5f, 0.05f}, {2, 0.5f, 0.05f},
                                 {3, 0.5f, 0.05f}, {6, 0.8f, 0.0f},  {18, 0.6f, 0.0f}};
const int kEffectKeys[] = {5,   7,   13,  14,  15,  20,  21,  24,  100, 101, 103, 104, 105, 130, 134,
                           200, 201, 202, 203, 204, 205, 206, 300, 301, 303, 304, 306, 307, 308, 309,
                           400, 401, 402, 403, 500, 501, 502, 503, 603, 605, 606, 607, 608};

// Level 0 has no stem, marked by -1; levels 1 to 5 take events 1200 to 1204.
MusicSectionDef Section(int level) {
    MusicSectionDef section;
    section.stemEvent = level >= 1 ? kFirstLayerEvent + level - 1 : -1;
    section.sequence = kSequence;
    for (int c = 0; c < kChords; ++c) {
        MusicChordDef chord;
        chord.id = c;
        for (int n = 0; n < kNotesPerChord; ++n) {
            MusicNoteDef note;
            note.id = n;
            // Each chord has a block of ten events: chord 5, note 2 is 1100 + 50 + 2 = 1152. More
            // than ten notes per chord would run into the next block.
            note.eventIndex = kFirstNoteEvent + 10 * c + n;
            // A note never lists itself, so note 1 gets successors 0 and 2.
            for (int other = 0; other < kNotesPerChord; ++other)
                if (other != n) note.successors.push_back(other);
            chord.notes.push_back(note);
        }
        section.chords.push_back(chord);
    }
    return section;
}

}  // namespace

std::vector<int> DemoLevelMusicKeys() {
    std::vector<int> keys;
    for (const KeyValue& value : kSpecialKeys) keys.push_back(value.key);
    for (int key : kEffectKeys) keys.push_back(key);
    return keys;
}

MusicFileDef DemoLevelMusic() {
    MusicFileDef music;
    music.name = "demo";
    for (int s = 0; s < 6; ++s) music.sections[s] = Section(s);
    for (const KeyValue& value : kSpecialKeys) {
        MusicLevelValueDef record;
        record.key = value.key;
        // Index 0 is level 1: key 1 runs 0.5, 0.55, 0.6, 0.65, 0.7, and a step of 0 keeps the
        // value level.
        for (int l = 0; l < 5; ++l) record.values[l] = value.hyper + value.step * static_cast<float>(l);
        music.levelValues.push_back(record);
    }
    for (int key : kEffectKeys) {
        MusicLevelValueDef record;
        record.key = key;
        for (float& v : record.values) v = 0.8f;
        music.levelValues.push_back(record);
    }
    return music;
}

bool WriteDemoLevelMusic(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Music";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // Joined to outDir and not to dir, because the constant already begins with "Music/".
    return WriteMusicFile(outDir + "/" + kDemoLevelMusicFile, DemoLevelMusic(), error);
}
