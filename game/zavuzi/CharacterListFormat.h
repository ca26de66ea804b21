#pragma once
// The layout of a character list file ("charlist"), shared by the game's
// reader and the data-authoring writer. Little-endian; offsets count from
// the first byte of the file; every text is NUL-terminated inside a fixed
// 64-byte field (a text of 64 characters fills it without a terminator).
//
// Header, 20 bytes:
//    0  4    not read
//    4  u32  format version, 2
//    8  4    not read
//   12  i32  number of character entries
//   16  u32  offset of the first character entry
// Character entry, 76 bytes, entries back to back:
//    0  i32  slot index (0 to 13)
//    4  64   character name
//   68  i32  number of costume entries
//   72  u32  offset of the character's first costume entry
// Costume entry, 520 bytes, entries back to back:
//    0  i32  costume id (orders the costumes of a character)
//    4  u32  trail blend mode
//    8  64   display name
//   72  64   character animation name (a charanim file)
//  136  64   selector model name
//  200  64   not read
//  264  64   map icon name
//  328  64   trail texture name
//  392  64   card name
//  456  64   platform model name

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCharlistVersion = 2;
constexpr size_t kCharlistHeaderSize = 20;
constexpr size_t kCharlistCountOffset = 12;
constexpr size_t kCharlistEntriesOffset = 16;
constexpr size_t kCharlistCharacterSize = 76;
constexpr size_t kCharlistCharacterCostumeCountOffset = 68;
constexpr size_t kCharlistCharacterCostumesOffset = 72;
constexpr size_t kCharlistCostumeSize = 520;
constexpr size_t kCharlistTextSize = 64;
