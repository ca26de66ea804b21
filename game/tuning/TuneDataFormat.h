#pragma once
// The layout of "Gameplay/tune.data", shared by the game's loader and the
// data-authoring writer: a 16-byte header, then one little-endian 32-bit word
// per value. A row of the tuning table names its word by the word's byte
// offset from the start of the file.
//
//   0  u32  not read
//   4  u32  not read (the file has no version check)
//   8  u32  byte count reported to the resource statistics
//  12  u32  checksum: zlib crc32 of the integrity bytes, then of bytes 16 to the end
//  16       the value words

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "game/tuning/IntegrityKeys.h"

constexpr size_t kTuneDataSize = 1436;
constexpr size_t kTuneDataStatsSizeOffset = 8;
constexpr size_t kTuneDataChecksumOffset = 12;
constexpr size_t kTuneDataValuesOffset = 16;
constexpr size_t kTuneDataWordCount = (kTuneDataSize - kTuneDataValuesOffset) / 4;
// The highest offset a value word can have.
constexpr size_t kTuneDataLastValueOffset = kTuneDataSize - 4;

// The checksum of a file's kTuneDataSize bytes (the header is not covered).
inline uint32_t ComputeTuneDataChecksum(const uint8_t* file) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, kTuneDataIntegrityBytes, sizeof kTuneDataIntegrityBytes);
    crc = crc32(crc, file + kTuneDataValuesOffset, static_cast<uInt>(kTuneDataSize - kTuneDataValuesOffset));
    return static_cast<uint32_t>(crc);
}
