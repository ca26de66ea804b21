#pragma once
// The layout of a beat library (".beatlib", resource type 103), shared by the
// game's reader and the data-authoring writer. All numbers little-endian.
//
// Header:
//   0  u32   not read (the writer puts 0)
//   4  u32   version, 23
//   8  u32   not read (the writer puts the file's size)
//  12  u32   offset of the record table
//  16  i32   number of records (none when below 1)
//  20  char  name of an effects resource for every template, zero-terminated
//            (any length); an empty string for none
//
// Record (40 bytes, one after the other from the table offset):
//   0  char[32]  template name, zero-terminated
//  32  u32       beat type id (read as i32)
//  36  u32       offset of the record's data block
//
// Data block (1772 bytes):
//      0  char[64]   part group 0's scene names, separated by ';', zero-terminated
//     64  char[512]  group 1's, 576 group 2's, 1088 group 3's
//   1600  char[32]   effect names of slots 0, 1 and 2 (1600, 1632, 1664), zero-terminated
//   1696  f32        box width, 1700 height
//   1704  f32        approach velocity x, 1708 y
//   1712  52 bytes   BeatParams: i32 type, then twelve 32-bit words
//   1764  f32        types 4 and 5: the bob's amplitude; type 22: the bounce height
//   1768  f32        types 4 and 5: the bob's period; type 22: the bounce period (seconds)

#include <cstddef>
#include <cstdint>

constexpr uint32_t kBeatLibraryResourceType = 103;
constexpr uint32_t kBeatLibraryVersion = 23;

constexpr size_t kBeatLibraryVersionAt = 4;
constexpr size_t kBeatLibrarySizeAt = 8;
constexpr size_t kBeatLibraryRecordTableAt = 12;
constexpr size_t kBeatLibraryRecordCountAt = 16;
constexpr size_t kBeatLibraryEffectsNameAt = 20;

constexpr size_t kBeatLibraryRecordSize = 40;
constexpr size_t kBeatLibraryNameSize = 32;
constexpr size_t kBeatLibraryTypeAt = 32;
constexpr size_t kBeatLibraryDataOffsetAt = 36;

constexpr size_t kBeatLibraryDataSize = 1772;
constexpr int kBeatLibraryGroupCount = 4;
constexpr size_t kBeatLibrarySceneListAt[kBeatLibraryGroupCount] = {0, 64, 576, 1088};
constexpr size_t kBeatLibrarySceneListSize[kBeatLibraryGroupCount] = {64, 512, 512, 512};
constexpr int kBeatLibraryEffectSlotCount = 3;
constexpr size_t kBeatLibraryEffectNamesAt = 1600;
constexpr size_t kBeatLibraryEffectNameSize = 32;
constexpr size_t kBeatLibraryWidthAt = 1696;
constexpr size_t kBeatLibraryHeightAt = 1700;
constexpr size_t kBeatLibraryVelocityAt = 1704;
constexpr size_t kBeatLibraryParamsAt = 1712;
constexpr size_t kBeatLibraryParamsSize = 52;
constexpr size_t kBeatLibraryValue1At = 1764;
constexpr size_t kBeatLibraryValue2At = 1768;
// Type 15's menu name in its params: 32 bytes from the params' byte 4.
constexpr size_t kBeatLibraryMenuNameAt = 4;
constexpr size_t kBeatLibraryMenuNameSize = 32;
constexpr int32_t kBeatLibraryMenuType = 15;
