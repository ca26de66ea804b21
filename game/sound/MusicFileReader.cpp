/*
 * Turns the raw bytes of a music file into a MusicFileContents in two passes. ReadMusicFile reads
 * the version and the fixed header, then CheckTables tests the offsets and ranges found there
 * against the file's size and has LinksFit count the work of linking the notes. After that the
 * names, sections, chords, notes and level values are copied out. The copying code relies on the
 * first pass and tests no range itself, so a new table needs its check there first.
 */
#include "game/sound/MusicFileReader.h"

#include "engine/core/ByteReader.h"
#include "game/sound/NoteLinkSteps.h"

namespace {

// A table of count records at offset + first records, inside the file;
// nothing to check for an empty one.
bool RangeFits(uint64_t tableOffset, uint64_t first, uint64_t count, uint64_t recordSize, uint64_t size) {
    // The offset is worked out in 64 bits, so a first record near the 32-bit limit does not wrap
    // round to a small offset that would seem to fit.
    return count == 0 || TableFits(tableOffset + first * recordSize, count, recordSize, size);
}

struct ChordRange {
    uint32_t first;
    uint32_t count;
};

struct Tables {
    uint32_t groupNames;
    uint32_t groupCount;
    uint32_t chords;
    uint32_t notes;
    uint32_t levelValues;
    uint32_t levelValueCount;
};

// Successors count up to the first negative one: 5, 7, -1, 9 gives successorCount 2, though the 9
// is still stored. Loops over the successors stop at successorCount, so what lies behind it has no
// effect.
void ReadNote(ByteReader reader, MusicNote& note) {
    note.id = reader.I32();
    note.eventIndex = reader.I32();
    note.successorCount = 0;
    bool ended = false;
    for (int32_t& successor : note.successors) {
        successor = reader.I32();
        if (successor < 0) ended = true;
        if (!ended) ++note.successorCount;
    }
}

// Whether the note player links the section's notes within
// kMostNoteLinkSteps; the section's chord and note ranges are inside the file.
bool LinksFit(const ByteReader& file, const Tables& tables, const ChordRange& range) {
    // Replays the chord records in the order NotePlayer::Load takes them, because a repeated chord
    // id makes that id's earlier notes get linked again. The loop ends once the limit is passed,
    // so a costly file is refused without a full count.
    NoteLinkSteps steps(kMostNoteLinkSteps);
    DynArray<MusicNote> notes;
    for (uint32_t j = 0; j < range.count && !steps.PassedLimit(); ++j) {
        ByteReader chord = file.Record(tables.chords + (static_cast<uint64_t>(range.first) + j) * kMusicChordRecordSize,
                                       kMusicChordRecordSize);
        int32_t id = chord.I32();
        uint32_t first = chord.U32();
        uint32_t count = chord.U32();
        notes.SetNum(static_cast<int>(count));
        for (uint32_t k = 0; k < count; ++k)
            ReadNote(file.Record(tables.notes + (static_cast<uint64_t>(first) + k) * kMusicNoteRecordSize,
                                 kMusicNoteRecordSize),
                     notes[static_cast<int>(k)]);
        steps.AddChord(id, notes);
    }
    return !steps.PassedLimit();
}

// Checks every range of the file; the caller builds only after this passed.
ReadResult CheckTables(const ByteReader& file, size_t size, const Tables& tables, const ChordRange (&ranges)[6]) {
    if (!RangeFits(tables.groupNames, 0, tables.groupCount, kMusicGroupNameSize, size))
        return ReadResult::Bad("sound-group names");
    if (!RangeFits(tables.levelValues, 0, tables.levelValueCount, kMusicLevelValueRecordSize, size))
        return ReadResult::Bad("level values");
    // Whole note records between the table's start and the end of the file: room for two and a
    // half counts as 2. An offset past the end gives 0, which keeps the unsigned subtraction from
    // wrapping.
    const uint64_t noteRoom = tables.notes <= size ? (size - tables.notes) / kMusicNoteRecordSize : 0;
    for (int s = 0; s < kMusicSectionCount; ++s) {
        ByteReader section = file.Record(kMusicSectionsOffset + s * kMusicSectionSize, kMusicSectionSize);
        section.Skip(4);
        if (section.U32() > static_cast<uint32_t>(kMusicSequenceSize))
            return ReadResult::Bad("sequence length of section", s);
        if (!RangeFits(tables.chords, ranges[s].first, ranges[s].count, kMusicChordRecordSize, size))
            return ReadResult::Bad("chord range of section", s);
        // Sections may share chords and notes, but one section's chords hold
        // no more notes than the table has, so memory stays within the file's.
        uint64_t notes = 0;
        for (uint32_t j = 0; j < ranges[s].count; ++j) {
            ByteReader chord =
                file.Record(tables.chords + (static_cast<uint64_t>(ranges[s].first) + j) * kMusicChordRecordSize,
                            kMusicChordRecordSize);
            chord.Skip(4);
            uint32_t first = chord.U32();
            uint32_t count = chord.U32();
            if (!RangeFits(tables.notes, first, count, kMusicNoteRecordSize, size))
                return ReadResult::Bad("note range of a chord of section", s);
            // With room for 10 notes, chords of 6 and 5 may each fit alone, but their sum of 11 is
            // refused.
            notes += count;
            if (notes > noteRoom) return ReadResult::Bad("notes of section", s);
        }
        // Comes last because LinksFit reads the chord and note records and sizes an array by their
        // counts, which the loop above has just bounded.
        if (!LinksFit(file, tables, ranges[s])) return ReadResult::Bad("note links of section", s);
    }
    return ReadResult();
}

void ReadSection(const ByteReader& file, int s, const Tables& tables, const ChordRange& range,
                 MusicFileContents& contents) {
    ByteReader reader = file.Record(kMusicSectionsOffset + s * kMusicSectionSize, kMusicSectionSize);
    MusicSection& section = contents.sections[s];
    section.stemEvent = reader.I32();
    section.sectionIndex = static_cast<uint32_t>(s);
    section.sequenceLength = reader.U32();
    // The whole fixed array is read, entries past sequenceLength too; users stop at that length.
    for (int32_t& chord : section.sequence) chord = reader.I32();

    MusicChordTable& table = contents.chordTables[s];
    table.sectionIndex = static_cast<uint32_t>(s);
    table.chords.Reserve(static_cast<int>(range.count));
    for (uint32_t j = 0; j < range.count; ++j) {
        ByteReader chordReader = file.Record(
            tables.chords + (static_cast<uint64_t>(range.first) + j) * kMusicChordRecordSize, kMusicChordRecordSize);
        MusicChord& chord = table.chords[table.chords.Append(MusicChord())];
        chord.id = chordReader.I32();
        uint32_t first = chordReader.U32();
        uint32_t count = chordReader.U32();
        chord.notes.SetNum(static_cast<int>(count));
        for (uint32_t k = 0; k < count; ++k)
            ReadNote(file.Record(tables.notes + (static_cast<uint64_t>(first) + k) * kMusicNoteRecordSize,
                                 kMusicNoteRecordSize),
                     chord.notes[static_cast<int>(k)]);
    }
}

}  // namespace

// MusicResource::Load also finds sound groups by these names, so changing a spelling changes which
// bank is asked for. An id out of range gives a text and never null.
const char* GetChordName(int32_t chord) {
    static const char* const kNames[kChordCount] = {"C", "F", "G", "Amin", "Bb", "Bb2"};
    return chord >= 0 && chord < kChordCount ? kNames[chord] : "InvalidChord";
}

ReadResult ReadMusicFile(const uint8_t* data, size_t size, MusicFileContents& contents) {
    ByteReader file(data, size, "header");
    // The version is read before the header's length is tested, so a file of another version is
    // reported as a mismatch even when it is too short for this header.
    file.Seek(kMusicVersionOffset);
    uint32_t version = file.U32();
    if (file.Failed()) return file.Result();
    if (version != kMusicFileVersion) return ReadResult::VersionMismatch(version, kMusicFileVersion);
    // The whole fixed part must be there before any field of it is trusted.
    file.Seek(kMusicHeaderSize);
    if (file.Failed()) return file.Result();

    ChordRange ranges[kMusicSectionCount];
    // The table offsets follow the chord ranges directly and are read without a new seek, so the
    // order of these reads is the file's layout.
    file.Seek(kMusicChordRangesOffset);
    for (ChordRange& range : ranges) {
        range.first = file.U32();
        range.count = file.U32();
    }
    Tables tables;
    tables.groupNames = file.U32();
    tables.groupCount = file.U32();
    tables.chords = file.U32();
    file.Skip(4);
    tables.notes = file.U32();
    file.Skip(4);
    tables.levelValues = file.U32();
    tables.levelValueCount = file.U32();
    // Nothing has been written to contents up to here, so a failed check leaves it as the caller
    // passed it.
    ReadResult checked = CheckTables(file, size, tables, ranges);
    if (!checked.Ok()) return checked;

    file.Seek(kMusicNameOffset);
    file.Bytes(contents.name, kMusicNameSize);
    // The buffer has one byte more than the field, so a name that fills the field is still
    // terminated.
    contents.name[kMusicNameSize] = '\0';

    contents.groupNames.SetNum(static_cast<int>(tables.groupCount));
    for (uint32_t i = 0; i < tables.groupCount; ++i) {
        ByteReader name =
            file.Record(tables.groupNames + static_cast<uint64_t>(i) * kMusicGroupNameSize, kMusicGroupNameSize);
        MusicGroupName& out = contents.groupNames[static_cast<int>(i)];
        name.Bytes(out.text, kMusicGroupNameSize);
        out.text[kMusicGroupNameSize] = '\0';
    }

    for (int s = 0; s < kMusicSectionCount; ++s) ReadSection(file, s, tables, ranges[s], contents);

    contents.levelValues.SetNum(static_cast<int>(tables.levelValueCount));
    for (uint32_t i = 0; i < tables.levelValueCount; ++i) {
        ByteReader record = file.Record(tables.levelValues + static_cast<uint64_t>(i) * kMusicLevelValueRecordSize,
                                        kMusicLevelValueRecordSize);
        MusicLevelValue& value = contents.levelValues[static_cast<int>(i)];
        value.key = record.I32();
        for (float& v : value.values) v = record.F32();
    }
    return ReadResult();
}
