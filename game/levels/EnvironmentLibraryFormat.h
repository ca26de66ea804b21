#pragma once
// The environment library file ("envlib", version 109): field offsets and
// record sizes shared by the reader and the writer. All fields are
// little-endian; offsets count from the first byte of the file.
//
// Header, 24 bytes: u32 not read, u32 version, u32 not read, u32 offset of
// the entry table, u32 number of entries, u32 offset of the embedded scene
// (scene data whose base offsets count from the start of the file).
// Entry, 20 bytes: i16 world, i16 level, u16 variant, i16 index of the node
// record of the embedded scene that roots the entry, f32 mid distance, f32
// focus z, f32 focus range.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kEnvironmentLibraryResourceType = 104;
constexpr uint32_t kEnvironmentLibraryVersion = 109;

constexpr size_t kEnvironmentHeaderSize = 24;
constexpr size_t kEnvironmentVersionAt = 4;
constexpr size_t kEnvironmentEntriesAt = 12;
constexpr size_t kEnvironmentEntryCountAt = 16;
constexpr size_t kEnvironmentSceneAt = 20;

constexpr size_t kEnvironmentEntrySize = 20;
constexpr size_t kEnvironmentEntryWorldAt = 0;
constexpr size_t kEnvironmentEntryLevelAt = 2;
constexpr size_t kEnvironmentEntryVariantAt = 4;
constexpr size_t kEnvironmentEntryNodeAt = 6;
constexpr size_t kEnvironmentEntryMidDistanceAt = 8;
constexpr size_t kEnvironmentEntryFocusZAt = 12;
constexpr size_t kEnvironmentEntryFocusRangeAt = 16;
