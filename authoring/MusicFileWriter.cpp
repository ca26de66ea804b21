/*
 * Flattens a music def, in which sections hold chords and chords hold notes, into consecutive
 * tables. BuildMusicFile first lets Check refuse what would not fit a fixed-size field, then
 * counts chords and notes so that every table offset is known before the first byte is written.
 * Nothing is patched afterwards, so the writes must follow exactly the order and record sizes the
 * offsets were computed from. Parents refer to their children by first index and count in the
 * shared tables.
 */
#include "authoring/MusicFileWriter.h"

#include "authoring/ByteWriter.h"
#include "game/sound/MusicFileFormat.h"

namespace {

// Stops at the first broken rule and names it in *error, which must not be null. A name may fill
// its field to the last byte, as only longer ones are refused.
bool Check(const MusicFileDef& music, std::string* error) {
    if (music.name.size() > kMusicNameSize) {
        *error = "music name '" + music.name + "' is longer than 32 characters";
        return false;
    }
    for (const std::string& group : music.soundGroups)
        if (group.size() > kMusicGroupNameSize) {
            *error = "sound-group name '" + group + "' is longer than 32 characters";
            return false;
        }
    for (int s = 0; s < kMusicSectionCount; ++s) {
        if (music.sections[s].sequence.size() > static_cast<size_t>(kMusicSequenceSize)) {
            *error = "section " + std::to_string(s) + " has more than 32 chords in its sequence";
            return false;
        }
        for (const MusicChordDef& chord : music.sections[s].chords)
            for (const MusicNoteDef& note : chord.notes)
                if (note.successors.size() > static_cast<size_t>(kMusicSuccessorCount)) {
                    *error = "a note of section " + std::to_string(s) + " has more than 14 successors";
                    return false;
                }
    }
    return true;
}

}  // namespace

bool BuildMusicFile(const MusicFileDef& music, std::string* bytes, std::string* error) {
    if (!Check(music, error)) return false;
    uint32_t chordCount = 0;
    uint32_t noteCount = 0;
    for (const MusicSectionDef& section : music.sections) {
        chordCount += static_cast<uint32_t>(section.chords.size());
        for (const MusicChordDef& chord : section.chords) noteCount += static_cast<uint32_t>(chord.notes.size());
    }
    // Each table starts where the one before it ends, so a change to a record's contents must be
    // matched in its size constant, or all later offsets are wrong.
    const uint32_t groupsOffset = kMusicHeaderSize;
    const uint32_t chordsOffset = groupsOffset + static_cast<uint32_t>(music.soundGroups.size()) * kMusicGroupNameSize;
    const uint32_t notesOffset = chordsOffset + chordCount * kMusicChordRecordSize;
    const uint32_t valuesOffset = notesOffset + noteCount * kMusicNoteRecordSize;

    ByteWriter out;
    out.U32(0);
    out.U32(music.version);
    out.U32(0);
    out.Name(music.name, kMusicNameSize);
    for (const MusicSectionDef& section : music.sections) {
        out.I32(section.stemEvent);
        out.U32(static_cast<uint32_t>(section.sequence.size()));
        // The sequence field has a fixed size. Five ids are followed by 27 zeros, and only the
        // count written before them tells padding from a chord id of 0.
        for (int i = 0; i < kMusicSequenceSize; ++i)
            out.I32(i < static_cast<int>(section.sequence.size()) ? section.sequence[static_cast<size_t>(i)] : 0);
    }
    // Running index into the shared chord table. Sections with 3, 0 and 2 chords get the pairs (0,
    // 3), (3, 0) and (3, 2).
    uint32_t firstChord = 0;
    for (const MusicSectionDef& section : music.sections) {
        out.U32(firstChord);
        out.U32(static_cast<uint32_t>(section.chords.size()));
        firstChord += static_cast<uint32_t>(section.chords.size());
    }
    out.U32(groupsOffset);
    out.U32(static_cast<uint32_t>(music.soundGroups.size()));
    out.U32(chordsOffset);
    out.U32(chordCount);
    out.U32(notesOffset);
    out.U32(noteCount);
    out.U32(valuesOffset);
    out.U32(static_cast<uint32_t>(music.levelValues.size()));

    for (const std::string& group : music.soundGroups) out.Name(group, kMusicGroupNameSize);
    // Runs on across sections without restarting, because all notes share one table.
    uint32_t firstNote = 0;
    for (const MusicSectionDef& section : music.sections)
        for (const MusicChordDef& chord : section.chords) {
            out.I32(chord.id);
            out.U32(firstNote);
            out.U32(static_cast<uint32_t>(chord.notes.size()));
            firstNote += static_cast<uint32_t>(chord.notes.size());
        }
    // Must visit the notes in the same nesting order as the chord loop above, or the firstNote
    // values would point at other chords' notes.
    for (const MusicSectionDef& section : music.sections)
        for (const MusicChordDef& chord : section.chords)
            for (const MusicNoteDef& note : chord.notes) {
                out.I32(note.id);
                out.I32(note.eventIndex);
                // Unused successor slots hold -1 rather than 0: two successors are followed by
                // twelve -1 entries.
                for (int k = 0; k < kMusicSuccessorCount; ++k)
                    out.I32(k < static_cast<int>(note.successors.size()) ? note.successors[static_cast<size_t>(k)]
                                                                         : -1);
            }
    // The last table, so no offset depends on its length.
    for (const MusicLevelValueDef& value : music.levelValues) {
        out.I32(value.key);
        for (float v : value.values) out.F32(v);
    }
    *bytes = out.Data();
    return true;
}

// Nothing is written to path unless the def passes and the bytes are complete.
bool WriteMusicFile(const std::string& path, const MusicFileDef& music, std::string* error) {
    std::string bytes;
    if (!BuildMusicFile(music, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
