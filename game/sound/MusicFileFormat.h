#pragma once
// The layout of a music file ("mus", resource type 4): little-endian, every
// field 4 bytes, tables at absolute offsets given by the fixed part.
//
//   0    u32 (not read)      4   u32 version (4)      8  u32 (not read)
//   12   char[32] name
//   44   6 section records of 136 bytes: i32 stem event, u32 sequence
//        length (at most 32), i32[32] chord sequence
//   860  6 chord ranges of 8 bytes: u32 first chord, u32 chord count
//   908  u32 sound-group names offset   912 u32 sound-group name count
//   916  u32 chord table offset         920 u32 (not read)
//   924  u32 note table offset          928 u32 (not read)
//   932  u32 level-value offset         936 u32 level-value count
//
// Sound-group name: 32 bytes, zero-terminated unless it fills the field.
// Chord record (12): i32 chord id, u32 first note, u32 note count.
// Note record (64): i32 note id, i32 event index, i32[14] successor note
// ids, ending at the first negative one.
// Level-value record (24): i32 key, f32[5] values for mode levels 1 to 5.

#include <cstdint>

constexpr uint32_t kMusicFileVersion = 4;
constexpr uint32_t kMusicResourceType = 4;
constexpr int kMusicSectionCount = 6;
constexpr int kMusicSequenceSize = 32;
constexpr int kMusicNameSize = 32;
constexpr int kMusicGroupNameSize = 32;
constexpr int kMusicSuccessorCount = 14;
constexpr int kMusicLevelValueCount = 5;

constexpr uint32_t kMusicVersionOffset = 4;
constexpr uint32_t kMusicNameOffset = 12;
constexpr uint32_t kMusicSectionsOffset = 44;
constexpr uint32_t kMusicSectionSize = 136;
constexpr uint32_t kMusicChordRangesOffset = 860;
constexpr uint32_t kMusicChordRangeSize = 8;
constexpr uint32_t kMusicGroupNamesOffsetField = 908;
constexpr uint32_t kMusicGroupCountField = 912;
constexpr uint32_t kMusicChordTableField = 916;
constexpr uint32_t kMusicChordCountField = 920;
constexpr uint32_t kMusicNoteTableField = 924;
constexpr uint32_t kMusicNoteCountField = 928;
constexpr uint32_t kMusicLevelValuesField = 932;
constexpr uint32_t kMusicLevelValueCountField = 936;
constexpr uint32_t kMusicHeaderSize = 940;

constexpr uint32_t kMusicChordRecordSize = 12;
constexpr uint32_t kMusicNoteRecordSize = 64;
constexpr uint32_t kMusicLevelValueRecordSize = 24;

static_assert(kMusicSectionsOffset + kMusicSectionCount * kMusicSectionSize == kMusicChordRangesOffset, "sections");
static_assert(kMusicChordRangesOffset + kMusicSectionCount * kMusicChordRangeSize == kMusicGroupNamesOffsetField,
              "chord ranges");
static_assert(8 + 4 * kMusicSequenceSize == kMusicSectionSize, "section record");
static_assert(8 + 4 * kMusicSuccessorCount == kMusicNoteRecordSize, "note record");
static_assert(4 + 4 * kMusicLevelValueCount == kMusicLevelValueRecordSize, "level-value record");
