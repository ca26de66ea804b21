#pragma once
// The layout of a character animation file ("charanim", version 115),
// shared by the game's reader and the data-authoring writer. Little-endian;
// offsets count from the first byte of the file.
//
// Header, 124 bytes:
//    0  4        not read
//    4  u32      format version, 115
//    8  4        not read
//   12  u32      offset of the first clip record
//   16  i32      number of clip records
//   20  u32      offset of the first set record
//   24  i32      number of set records
//   28  char[32] name
//   60  char[16] effect name
//   76  u32      offset of the embedded scene image (a whole scene file whose
//                base offsets count from the first byte of this file)
//   80  i32      node index of the main model in the embedded scene
//   84  i32      node index of the second model, negative for none
//   88  f32      uniform scale of the models
//   92  32       trail anchors: u32 bone A, u32 bone B, f32[3] offset A,
//                f32[3] offset B; kept as raw bytes for the trail
// Clip record, 40 bytes, back to back: char[32] name, f32 weight, u32 loop
// (nonzero loops).
// Set record, 32 bytes, back to back: i32 set id, i32 first clip index, i32
// clip count, u32 has box (nonzero), f32 box centre x, y, f32 box width,
// height. A set 30 with clips names, by its first clip, the scene file of
// the second model.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCharacterAnimResourceType = 106;
constexpr uint32_t kCharacterAnimVersion = 115;

constexpr size_t kCharacterAnimHeaderSize = 124;
constexpr size_t kCharacterAnimVersionAt = 4;
constexpr size_t kCharacterAnimClipsAt = 12;
constexpr size_t kCharacterAnimClipCountAt = 16;
constexpr size_t kCharacterAnimSetsAt = 20;
constexpr size_t kCharacterAnimSetCountAt = 24;
constexpr size_t kCharacterAnimNameAt = 28;
constexpr size_t kCharacterAnimNameSize = 32;
constexpr size_t kCharacterAnimEffectNameAt = 60;
constexpr size_t kCharacterAnimEffectNameSize = 16;
constexpr size_t kCharacterAnimSceneAt = 76;
constexpr size_t kCharacterAnimMainNodeAt = 80;
constexpr size_t kCharacterAnimSecondNodeAt = 84;
constexpr size_t kCharacterAnimScaleAt = 88;
constexpr size_t kCharacterAnimTrailAnchorsAt = 92;
constexpr size_t kCharacterAnimTrailAnchorsSize = 32;

constexpr size_t kCharacterClipRecordSize = 40;
constexpr size_t kCharacterClipNameSize = 32;
constexpr size_t kCharacterClipWeightAt = 32;
constexpr size_t kCharacterClipLoopAt = 36;

constexpr size_t kCharacterSetRecordSize = 32;
constexpr size_t kCharacterSetIdAt = 0;
constexpr size_t kCharacterSetFirstClipAt = 4;
constexpr size_t kCharacterSetClipCountAt = 8;
constexpr size_t kCharacterSetHasBoxAt = 12;
constexpr size_t kCharacterSetBoxCentreAt = 16;
constexpr size_t kCharacterSetBoxSizeAt = 24;

// The set id whose first clip names the second model's scene file.
constexpr int32_t kCharacterSecondModelSetId = 30;
