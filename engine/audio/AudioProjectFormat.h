#pragma once
// The audio project file, version 1: the groups of a game's sound events and
// the events themselves. All fields are little-endian and every offset counts
// from the first byte of the file.
//
// Header (24 bytes): magic "ZAPJ" at 0, version u32 at 4, group count u32 at
// 8, group records' offset u32 at 12, event count u32 at 16, event records'
// offset u32 at 20.
// Group record (64 bytes): the name, zero-terminated in 64 bytes. A group's
// index is its place in the table.
// Event record (80 bytes): id i32 at 0 (unique, not negative), group index
// i32 at 4 (-1: no group), length in milliseconds i32 at 8 (-1: none, the
// event never ends), instances u16 at 12, channels u16 at 14, the name
// zero-terminated in 64 bytes at 16.
//
// Names are 1 to 63 printable ASCII characters; group names are unique.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kAudioProjectMagic = 0x4A50415Au;  // "ZAPJ"
constexpr uint32_t kAudioProjectVersion = 1;
constexpr size_t kAudioProjectHeaderSize = 24;
constexpr size_t kAudioProjectGroupCount = 8;
constexpr size_t kAudioProjectGroupTable = 12;
constexpr size_t kAudioProjectEventCount = 16;
constexpr size_t kAudioProjectEventTable = 20;

constexpr size_t kAudioNameSize = 64;
constexpr size_t kAudioGroupRecordSize = 64;

constexpr size_t kAudioEventRecordSize = 80;
constexpr size_t kAudioEventId = 0;
constexpr size_t kAudioEventGroup = 4;
constexpr size_t kAudioEventLength = 8;
constexpr size_t kAudioEventInstances = 12;
constexpr size_t kAudioEventChannels = 14;
constexpr size_t kAudioEventName = 16;

constexpr int32_t kAudioNoGroup = -1;
constexpr int32_t kAudioNoLength = -1;

// Limits the reader holds a project to.
constexpr uint32_t kAudioMaxGroups = 4096;
constexpr uint32_t kAudioMaxEvents = 65536;
constexpr uint32_t kAudioMaxInstancesPerEvent = 255;
constexpr uint32_t kAudioMaxInstances = 65536;  // of all events together
constexpr uint32_t kAudioMaxChannels = 8;
