// The save image: the defaults of a new save, every field at its byte
// offset, the checksum, and the builder that tests make images with.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

#include "authoring/SaveImageBuilder.h"
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameImage.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "tests/support/BytePatch.h"

namespace {

// The writer gets no size, so the buffer must already hold the full kSaveGameImageSize bytes. It
// starts as zeros, so a byte the writer skipped would show up as zero in a comparison.
std::string Image(const SaveGameData& data) {
    std::string bytes(kSaveGameImageSize, '\0');
    WriteSaveGameImage(data, reinterpret_cast<uint8_t*>(&bytes[0]));
    return bytes;
}

// The reader is given no length either, so the string must hold a whole image. The struct is not
// set up beforehand: what comes back is what the reader stored.
SaveGameData Read(const std::string& bytes) {
    SaveGameData data;
    ReadSaveGameImage(reinterpret_cast<const uint8_t*>(bytes.data()), data);
    return data;
}

uint32_t Checksum(const std::string& bytes) {
    return ComputeSaveGameChecksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// zlib's crc32 of the version bytes and of the bytes from offset 8.
uint32_t ZlibChecksum(const std::string& bytes) {
    // Chaining the two crc32 calls gives the CRC of both ranges joined, with bytes 4 to 7, the
    // stored checksum, left out. The string must hold at least 8 bytes, or the subtraction would
    // wrap around.
    const Bytef* data = reinterpret_cast<const Bytef*>(bytes.data());
    uLong crc = crc32(crc32(0L, Z_NULL, 0), data, 4);
    return static_cast<uint32_t>(crc32(crc, data + 8, static_cast<uInt>(bytes.size() - 8)));
}

// Built from two 32-bit halves, low word first, so the offset need not be a multiple of 8. The
// score sum at 49516 is not: 49516 / 8 leaves 4.
uint64_t GetU64(const std::string& bytes, size_t offset) {
    return GetU32(bytes, offset) | (static_cast<uint64_t>(GetU32(bytes, offset + 4)) << 32);
}

// Copying the bits keeps the exact stored pattern; a cast from the integer would convert its value
// instead.
float GetF32(const std::string& bytes, size_t offset) {
    uint32_t bits = GetU32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The cast stops a signed char from comparing as a negative number: 0xA1 would otherwise be -95.
uint8_t GetU8(const std::string& bytes, size_t offset) { return static_cast<uint8_t>(bytes[offset]); }

}  // namespace

TEST(SaveImage, ANewSaveHoldsTheDefaults) {
    SaveGameData data;
    // Fills fields and padding with a value that is no default, so anything the reset leaves alone
    // fails here or in the byte comparison at the end.
    std::memset(&data, 0x5A, sizeof data);
    ResetSaveGameData(data);
    EXPECT_EQ(data.version, 11u);
    EXPECT_EQ(data.checksum, 0u);
    for (int w = 0; w < kSaveWorldCount; ++w) {
        EXPECT_EQ(data.worlds[w].unlocked, w == 0 ? 1 : 0) << "world " << w;
        EXPECT_EQ(data.worlds[w].flag, 0) << "world " << w;
        for (int l = 0; l < kSaveLevelCount; ++l)
            EXPECT_EQ(data.worlds[w].levels[l].unlocked, w == 0 && l == 0 ? 1 : 0) << "level " << w << "." << l;
    }
    // The first two characters start unlocked, unlike worlds and levels, where just the first one
    // does.
    for (int c = 0; c < kSaveCharacterCount; ++c) EXPECT_EQ(data.characters[c].unlocked, c < 2 ? 1 : 0) << c;
    EXPECT_EQ(data.statistics.playCount, 1u);
    EXPECT_EQ(data.difficulty, 1);
    EXPECT_EQ(data.settingFlag, 1);
    EXPECT_EQ(data.displayCalibration, 1.0f);
    EXPECT_EQ(data.brightness, 0.5f);
    EXPECT_EQ(data.musicVolume, Tuning::SoundMusicVolume);
    EXPECT_EQ(data.sfxVolume, Tuning::SoundSfxVolume);
    EXPECT_EQ(data.character, 0u);
    EXPECT_EQ(data.costume, 0u);

    // Byte for byte the builder's new save, padding included.
    data.checksum = ComputeSaveGameDataChecksum(data);
    // The reset leaves the checksum at 0 while the builder's image carries a real one, so the
    // checksum had to be filled in before the two could match.
    std::string built = SaveImageBuilder(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume).Build();
    EXPECT_EQ(Image(data), built);
}

TEST(SaveImage, TheVolumesAreTheTuningRowsAsTheyStand) {
    float music = Tuning::SoundMusicVolume;
    float sfx = Tuning::SoundSfxVolume;
    // The rows are set before the reset, so the test fails if the reset uses volumes fixed at
    // compile time instead of the current tuning values.
    ASSERT_TRUE(GetTuningTable().SetFloat("Sound - Music Volume", 0.25f));
    ASSERT_TRUE(GetTuningTable().SetFloat("Sound - SFX Volume", 0.75f));
    SaveGameData data;
    ResetSaveGameData(data);
    // The tuning variables are global and other tests build images from them, so the old values go
    // back before the expectations run.
    Tuning::SoundMusicVolume = music;
    Tuning::SoundSfxVolume = sfx;
    EXPECT_EQ(data.musicVolume, 0.25f);
    EXPECT_EQ(data.sfxVolume, 0.75f);
}

// Each field gets a recognisable value, and the multi-byte integers mostly have differing bytes,
// so a swapped byte order shows as well as a wrong offset. Indices above 0 also test the stride of
// the arrays.
TEST(SaveImage, FieldsLieAtTheirOffsets) {
    SaveGameData data;
    ResetSaveGameData(data);
    // Neither a current version nor a matching checksum: the writer must store both as they are,
    // without judging or recomputing them.
    data.version = 0x0B0A0908;
    data.checksum = 0x44332211;
    data.worlds[3].unlocked = 0xA1;
    data.worlds[3].flag = 0xA2;
    SaveLevelResult& result = data.worlds[3].levels[7].results[2];
    result.completed = 0xB0;
    result.perfectPlus = 0xB5;
    result.hits = 0x10203040;
    result.bestScore = 0x50607080;
    result.lowestGold = 0xC1;
    result.goldAvailable = 0xC5;
    result.goldBits[2] = 0xD0D1D2D3;
    result.completionCount = 77;
    result.longestSeconds = 12.5f;
    data.worlds[3].levels[7].introSeen = 0xE1;
    data.characters[5].unlocked = 0xF1;
    data.characters[5].unlockedCostumes = 0x80000001u;
    data.characters[5].levelsCompleted = 999;
    data.treasures[127] = 0x71;
    data.flags[31] = 0x72;
    data.rewards[89] = 0x73;
    data.statistics.distanceRun = 3.0f;
    data.statistics.scoreSum = 0x0102030405060708ull;
    data.statistics.obstaclesSlideKicked = 0x0F0E0D0C;
    data.difficulty = 2;
    data.settingFlag = 0x99;
    data.musicVolume = 0.125f;
    data.sfxVolume = 0.375f;
    data.displayCalibration = 2.5f;
    data.brightness = 0.875f;
    data.character = 13;
    data.costume = 0xCAFE;
    std::string bytes = Image(data);
    ASSERT_EQ(bytes.size(), 49624u);

    // The builder supplies the start of each record, while the offsets inside a record are written
    // out below. goldBits[2], for example, is at 32 + 2 * 4 = 40.
    const size_t world = SaveImageBuilder::WorldOffset(3);
    const size_t level = SaveImageBuilder::LevelOffset(3, 7);
    const size_t at = SaveImageBuilder::LevelResultOffset(3, 7, 2);
    const size_t character = SaveImageBuilder::CharacterOffset(5);
    EXPECT_EQ(GetU32(bytes, 0), 0x0B0A0908u);
    EXPECT_EQ(GetU32(bytes, 4), 0x44332211u);
    EXPECT_EQ(GetU8(bytes, world), 0xA1);
    EXPECT_EQ(GetU8(bytes, world + 1), 0xA2);
    EXPECT_EQ(GetU8(bytes, level + 1), 0xE1);
    EXPECT_EQ(GetU8(bytes, at), 0xB0);
    EXPECT_EQ(GetU8(bytes, at + 5), 0xB5);
    EXPECT_EQ(GetU32(bytes, at + 8), 0x10203040u);
    EXPECT_EQ(GetU32(bytes, at + 20), 0x50607080u);
    EXPECT_EQ(GetU8(bytes, at + 24), 0xC1);
    EXPECT_EQ(GetU8(bytes, at + 28), 0xC5);
    EXPECT_EQ(GetU32(bytes, at + 40), 0xD0D1D2D3u);
    EXPECT_EQ(GetU32(bytes, at + 44), 77u);
    EXPECT_EQ(GetF32(bytes, at + 56), 12.5f);
    EXPECT_EQ(GetU8(bytes, character), 0xF1);
    EXPECT_EQ(GetU32(bytes, character + 8), 0x80000001u);
    EXPECT_EQ(GetU32(bytes, character + 16), 999u);
    // The last element of each array is checked, which ties down its length too. Treasures run
    // from 49248 to 49375, flags to 49407 and rewards to 49497; two padding bytes then bring the
    // statistics to 49500.
    EXPECT_EQ(GetU8(bytes, 49248 + 127), 0x71);
    EXPECT_EQ(GetU8(bytes, 49376 + 31), 0x72);
    EXPECT_EQ(GetU8(bytes, 49408 + 89), 0x73);
    EXPECT_EQ(GetF32(bytes, 49500), 3.0f);
    // The 64-bit score sum on a 4-byte boundary.
    EXPECT_EQ(GetU64(bytes, 49516), 0x0102030405060708ull);
    // The last word of the 96 bytes of statistics; 49500 + 96 gives 49596, where the difficulty
    // follows.
    EXPECT_EQ(GetU32(bytes, 49500 + 92), 0x0F0E0D0Cu);
    EXPECT_EQ(GetU8(bytes, 49596), 2);
    EXPECT_EQ(GetU8(bytes, 49597), 0x99);
    EXPECT_EQ(GetF32(bytes, 49600), 0.125f);
    EXPECT_EQ(GetF32(bytes, 49604), 0.375f);
    EXPECT_EQ(GetF32(bytes, 49608), 2.5f);
    EXPECT_EQ(GetF32(bytes, 49612), 0.875f);
    EXPECT_EQ(GetU32(bytes, 49616), 13u);
    EXPECT_EQ(GetU32(bytes, 49620), 0xCAFEu);
}

TEST(SaveImage, EveryByteIsReadAndWrittenBack) {
    // Random bytes everywhere, padding included: a byte that no field reads
    // or writes comes back zero or moved.
    std::mt19937 random(20240611);
    std::string bytes(kSaveGameImageSize, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    // This holds because the struct has members for the padding and neither direction corrects a
    // value, however odd. Range checks belong to the loading step, not to these two functions.
    EXPECT_EQ(Image(Read(bytes)), bytes);

    // And the fields as the builder places them.
    SaveImageBuilder builder(1.0f, 1.0f);
    builder.PatchU64(49516, 0xFFEEDDCCBBAA9988ull);
    // The last result of the last level of the last world, so an error in any of the strides moves
    // it. 0x3F000000 is the bit pattern of 0.5f.
    builder.PatchU32(SaveImageBuilder::LevelResultOffset(9, 19, 3) + 52, 0x3F000000u);
    // A character's byte 0 is its unlocked flag and bytes 1 to 3 are padding1, so offset 3 is
    // padding1[2].
    builder.PatchU8(SaveImageBuilder::CharacterOffset(19) + 3, 0x42);
    SaveGameData data = Read(builder.Build());
    EXPECT_EQ(data.statistics.scoreSum, 0xFFEEDDCCBBAA9988ull);
    EXPECT_EQ(data.worlds[9].levels[19].results[3].shortestSeconds, 0.5f);
    EXPECT_EQ(data.characters[19].padding1[2], 0x42);
}

TEST(SaveImage, TheChecksumCoversAllButItsOwnField) {
    std::mt19937 random(7);
    std::string bytes(kSaveGameImageSize, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    const uint32_t checksum = Checksum(bytes);
    EXPECT_EQ(checksum, ZlibChecksum(bytes));
    // The checksum taken from the struct must equal the one taken from the bytes, padding
    // included, or a save could be written with a checksum that its own reader rejects.
    EXPECT_EQ(ComputeSaveGameDataChecksum(Read(bytes)), checksum);

    // Two images that differ only in the checksum field.
    for (size_t offset = 4; offset < 8; ++offset) {
        std::string other = bytes;
        other[offset] = static_cast<char>(other[offset] ^ 0xFF);
        EXPECT_EQ(Checksum(other), checksum) << offset;
    }
    // The edges of the covered ranges: both ends of the version, the first byte after the
    // checksum, a padding byte before the statistics, the score sum and the last byte. A CRC-32
    // changes with any single flipped bit, so inequality is certain.
    for (size_t offset : {0, 3, 8, 49499, 49516, 49623}) {
        std::string other = bytes;
        other[offset] = static_cast<char>(other[offset] ^ 0x01);
        EXPECT_NE(Checksum(other), checksum) << offset;
    }
    // Short buffers, as a reader meets them: the version bytes, then nothing before offset 8.
    const Bytef* data = reinterpret_cast<const Bytef*>(bytes.data());
    const uLong empty = crc32(0L, Z_NULL, 0);
    EXPECT_EQ(ComputeSaveGameChecksum(data, 4), static_cast<uint32_t>(crc32(empty, data, 4)));
    EXPECT_EQ(ComputeSaveGameChecksum(data, 8), static_cast<uint32_t>(crc32(empty, data, 4)));
    EXPECT_EQ(ComputeSaveGameChecksum(data, 9), static_cast<uint32_t>(crc32(crc32(empty, data, 4), data + 8, 1)));

    // The builder's images carry their checksum.
    std::string built = SaveImageBuilder(0.5f, 0.5f).Build();
    EXPECT_EQ(GetU32(built, 4), ZlibChecksum(built));
}

TEST(SaveImageBuilder, PatchesOnlyInsideTheImage) {
    SaveImageBuilder builder(1.0f, 1.0f);
    const std::string before = builder.Build();
    // Each refused patch starts or ends outside the 49624 bytes: 49621 + 4 and 49617 + 8 both
    // reach 49625. The offset -1 becomes the largest size_t, where adding 4 wraps around to 3 and
    // would pass a plain end check.
    builder.PatchU8(49624, 1);
    builder.PatchU32(49621, 1);
    builder.PatchU64(49617, 1);
    builder.PatchF32(static_cast<size_t>(-1), 1.0f);
    EXPECT_EQ(builder.Build(), before);
    // The highest offset at which a word fits: 49620 + 4 is exactly the image size.
    builder.PatchU32(49620, 3);
    EXPECT_EQ(GetU32(builder.Build(), 49620), 3u);
}
