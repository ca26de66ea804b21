// Music files ("mus"): read as the music resource's load reads them, then
// handed to a note player as the music player does. A refused file must
// build nothing; a read one must have kept every count inside the file and
// every sequence within its 32 entries.

#include <cstring>
#include <vector>

#include "authoring/MusicFileWriter.h"
#include "fuzz/FuzzTarget.h"
#include "game/sound/MusicFileReader.h"
#include "game/sound/NotePlayer.h"
#include "tools/mkdata/DemoLevelMusic.h"

namespace {

// Looks at group names, level values and every section's chords, but not at the sequence lengths
// in the sections.
bool Empty(const MusicFileContents& contents) {
    if (!contents.groupNames.IsEmpty() || !contents.levelValues.IsEmpty()) return false;
    for (const MusicChordTable& table : contents.chordTables)
        if (!table.chords.IsEmpty()) return false;
    return true;
}

// Every stored record takes a fixed number of file bytes, so a count above size divided by the
// record size cannot have come from the file. Division also avoids the overflow that multiplying a
// huge count could cause.
void CheckRead(const MusicFileContents& contents, size_t size) {
    if (static_cast<size_t>(contents.groupNames.Num()) > size / kMusicGroupNameSize) FuzzFinding();
    if (static_cast<size_t>(contents.levelValues.Num()) > size / kMusicLevelValueRecordSize) FuzzFinding();
    for (const MusicGroupName& name : contents.groupNames)
        if (std::memchr(name.text, '\0', sizeof name.text) == nullptr) FuzzFinding();
    for (int s = 0; s < kMusicSectionCount; ++s) {
        if (contents.sections[s].sequenceLength > static_cast<uint32_t>(kMusicSequenceSize)) FuzzFinding();
        const DynArray<MusicChord>& chords = contents.chordTables[s].chords;
        if (static_cast<size_t>(chords.Num()) > size / kMusicChordRecordSize) FuzzFinding();
        // Notes are summed over all chords of the section, since each chord alone could stay under
        // the limit while the total passes it.
        size_t notes = 0;
        for (const MusicChord& chord : chords) {
            notes += static_cast<size_t>(chord.notes.Num());
            for (const MusicNote& note : chord.notes) {
                // successorCount must equal the run of non-negative successors at the front. For
                // 20, 30, -1, 40 the run stops at the -1 and gives 2; the 40 behind the gap does
                // not count.
                uint32_t leading = 0;
                while (leading < static_cast<uint32_t>(kMusicSuccessorCount) && note.successors[leading] >= 0)
                    ++leading;
                if (note.successorCount != leading) FuzzFinding();
            }
        }
        if (notes > size / kMusicNoteRecordSize) FuzzFinding();
    }
}

void Feed(const uint8_t* data, size_t size) {
    MusicFileContents contents;
    ReadResult result = ReadMusicFile(data, size, contents);
    if (!result.Ok()) {
        if (!Empty(contents)) FuzzFinding();
        return;
    }
    CheckRead(contents, size);
    NotePlayer notes;
    // Reached only after CheckRead, so the player is given sequence lengths and successor counts
    // already found in range.
    notes.Load(contents.sections, contents.chordTables);
    for (int level = 0; level < kMusicSectionCount; ++level) {
        if (static_cast<uint32_t>(notes.GetChordSequence(level).Num()) != contents.sections[level].sequenceLength)
            FuzzFinding();
        // Called for every section, including those with an empty sequence or no chords; only its
        // running through matters, as the result is dropped.
        notes.TakeChordOfLevel(level);
    }
    notes.Clear();
}

// A definition the writer refuses adds no seed and reports nothing, so a missing seed is the only
// sign of it.
void AddSeed(std::vector<FuzzSeed>& seeds, const char* name, const MusicFileDef& music) {
    std::string bytes;
    std::string error;
    if (BuildMusicFile(music, &bytes, &error)) seeds.push_back({name, bytes});
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    AddSeed(seeds, "demo", DemoLevelMusic());

    MusicFileDef small;
    small.soundGroups = {"zintaro/common", "C"};
    // The sequence mixes 0 and 7, which the chords below carry, with 2 and -1, which none of them
    // does.
    small.sections[2].sequence = {0, 7, 2, -1};
    // Chord 0 has notes with a gapped, an empty and a one-entry successor list; chord 7 has no
    // notes.
    small.sections[2].chords = {{0, {{10, 5, {20, 30, -1, 40}}, {20, 6, {}}, {30, 7, {10}}}}, {7, {}}};
    // Both records carry the number 6, so the reader meets a duplicate.
    small.levelValues = {{6, {0.2f, 0.3f, 0.4f, 0.5f, 0.6f}}, {6, {1, 1, 1, 1, 1}}};
    AddSeed(seeds, "small", small);

    AddSeed(seeds, "empty", MusicFileDef());
}

}  // namespace

ZINTARO_FUZZ_TARGET("mus_fuzz", Feed, Seeds);
