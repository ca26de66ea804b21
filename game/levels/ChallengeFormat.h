#pragma once
// The layout of a challenge file (".challenge", resource type 101, version
// 16), shared by the game's reader and the data-authoring writer. All
// numbers little-endian; offsets count from the first byte of the file.
//
// Header, 96 bytes:
//   0  u32       not read (the writer puts 0)
//   4  u32       version, 16
//   8  u32       not read (the writer puts the file's size)
//  12  u32       checksum: zlib crc32 of the integrity key, then of bytes 16 to 95
//  16  char[64]  music name, zero-terminated; "" for no music ("%s.mus")
//  80  u32       offset of the tile table, 84 u32 tile count
//  88  u32       offset of the object table, 92 u32 object count
//
// Tile, 16 bytes: u32 tile number (from 1) into the tile library's tile list,
// or its rail list when the rail flag is set; i32 x, i32 y; u32 rail flag.
//
// Object, 100 bytes:
//   0  char[32]  beat template name, zero-terminated
//  32  i32 x, 36 i32 y (whole world units)
//  40  f32       spawn time, handed to the beat manager unchanged
//  44  i32       lowest difficulty at which the object is placed
//  48  52 bytes  BeatParams; placement type 15 holds the in-level menu name
//                in the 32 bytes at 52 ("Menus/%s.qzmenu")
//
// The checksum covers the header's names, offsets and counts, not the tables.

#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "game/tuning/IntegrityKeys.h"

constexpr uint32_t kChallengeResourceType = 101;
constexpr uint32_t kChallengeVersion = 16;

constexpr size_t kChallengeHeaderSize = 96;
constexpr size_t kChallengeVersionAt = 4;
constexpr size_t kChallengeSizeAt = 8;
constexpr size_t kChallengeChecksumAt = 12;
constexpr size_t kChallengeMusicNameAt = 16;
constexpr size_t kChallengeMusicNameSize = 64;
constexpr size_t kChallengeTilesAt = 80;
constexpr size_t kChallengeTileCountAt = 84;
constexpr size_t kChallengeObjectsAt = 88;
constexpr size_t kChallengeObjectCountAt = 92;
constexpr size_t kChallengeChecksumFrom = 16;
constexpr size_t kChallengeChecksumTo = 96;

constexpr size_t kChallengeTileSize = 16;
constexpr size_t kChallengeTileNumberAt = 0;
constexpr size_t kChallengeTileXAt = 4;
constexpr size_t kChallengeTileYAt = 8;
constexpr size_t kChallengeTileRailAt = 12;

constexpr size_t kChallengeObjectSize = 100;
constexpr size_t kChallengeObjectNameAt = 0;
constexpr size_t kChallengeObjectNameSize = 32;
constexpr size_t kChallengeObjectXAt = 32;
constexpr size_t kChallengeObjectYAt = 36;
constexpr size_t kChallengeObjectSpawnTimeAt = 40;
constexpr size_t kChallengeObjectDifficultyAt = 44;
constexpr size_t kChallengeObjectParamsAt = 48;
constexpr size_t kChallengeObjectMenuNameAt = 52;
constexpr size_t kChallengeObjectMenuNameSize = 32;
constexpr int32_t kChallengeMenuObjectType = 15;

// The checksum of a file's header (at least kChallengeHeaderSize bytes).
inline uint32_t ComputeChallengeChecksum(const uint8_t* file) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, kChallengeIntegrityBytes, sizeof kChallengeIntegrityBytes);
    crc = crc32(crc, file + kChallengeChecksumFrom, static_cast<uInt>(kChallengeChecksumTo - kChallengeChecksumFrom));
    return static_cast<uint32_t>(crc);
}
