#pragma once
// The save image: a SaveGameData as the save slot's main data holds it,
// 49624 bytes, little-endian, every field at a fixed byte offset. On this
// platform the in-memory records are laid out differently (the statistics'
// 64-bit score sum sits on a 4-byte boundary in the image), so the image is
// only ever read and written field by field.

#include <cstddef>
#include <cstdint>

#include "game/save/SaveGameData.h"

constexpr size_t kSaveGameImageSize = 49624;

// Record sizes in the image.
constexpr size_t kSaveLevelResultSize = 60;
constexpr size_t kSaveLevelRecordSize = 4 + kSaveDifficultyCount * kSaveLevelResultSize;
constexpr size_t kSaveWorldRecordSize = 4 + kSaveLevelCount * kSaveLevelRecordSize;
constexpr size_t kSaveCharacterRecordSize = 20;
constexpr size_t kSaveStatisticsSize = 96;

// Field offsets in the image.
constexpr size_t kSaveVersionOffset = 0;
constexpr size_t kSaveChecksumOffset = 4;
constexpr size_t kSaveWorldsOffset = 8;
constexpr size_t kSaveCharactersOffset = kSaveWorldsOffset + kSaveWorldCount * kSaveWorldRecordSize;
constexpr size_t kSaveTreasuresOffset = kSaveCharactersOffset + kSaveCharacterCount * kSaveCharacterRecordSize;
constexpr size_t kSaveFlagsOffset = kSaveTreasuresOffset + kSaveTreasureCount;
constexpr size_t kSaveRewardsOffset = kSaveFlagsOffset + kSaveFlagCount;
constexpr size_t kSaveStatisticsOffset = kSaveRewardsOffset + kSaveRewardCount + 2;
constexpr size_t kSaveDifficultyOffset = kSaveStatisticsOffset + kSaveStatisticsSize;
constexpr size_t kSaveSettingFlagOffset = kSaveDifficultyOffset + 1;
constexpr size_t kSaveMusicVolumeOffset = kSaveDifficultyOffset + 4;
constexpr size_t kSaveSfxVolumeOffset = kSaveMusicVolumeOffset + 4;
constexpr size_t kSaveCalibrationOffset = kSaveSfxVolumeOffset + 4;
constexpr size_t kSaveBrightnessOffset = kSaveCalibrationOffset + 4;
constexpr size_t kSaveCharacterOffset = kSaveBrightnessOffset + 4;
constexpr size_t kSaveCostumeOffset = kSaveCharacterOffset + 4;
// The score sum inside the statistics.
constexpr size_t kSaveStatisticsScoreSumOffset = 16;

static_assert(kSaveLevelRecordSize == 244 && kSaveWorldRecordSize == 4884, "level and world records");
static_assert(kSaveCharactersOffset == 48848 && kSaveTreasuresOffset == 49248, "characters and treasures");
static_assert(kSaveFlagsOffset == 49376 && kSaveRewardsOffset == 49408, "flag and reward bytes");
static_assert(kSaveStatisticsOffset == 49500 && kSaveDifficultyOffset == 49596, "statistics and difficulty");
static_assert(kSaveMusicVolumeOffset == 49600 && kSaveCharacterOffset == 49616, "settings");
static_assert(kSaveCostumeOffset == 49620 && kSaveCostumeOffset + 4 == kSaveGameImageSize,
              "the image ends with the costume");

// Writes every field of data at its offset into out (kSaveGameImageSize bytes).
void WriteSaveGameImage(const SaveGameData& data, uint8_t* out);
// Reads every field of data from bytes (kSaveGameImageSize bytes), as they stand.
void ReadSaveGameImage(const uint8_t* bytes, SaveGameData& data);

// zlib crc32 from 0 over the first 4 bytes (the version), then over the bytes
// from offset 8 to the end when there are more than 8; the checksum field
// itself is not covered. Fewer than 4 bytes are taken as they are.
uint32_t ComputeSaveGameChecksum(const uint8_t* bytes, size_t size);
// The checksum of data's image.
uint32_t ComputeSaveGameDataChecksum(const SaveGameData& data);
