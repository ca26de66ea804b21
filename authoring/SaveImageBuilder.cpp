/*
 * Keeps a full-size save image in one byte string from construction on. The constructor zero-fills
 * it and sets the fields of a new save through the same patch methods callers use, with record
 * offsets from the static helpers. Patching never resizes the image, and Build puts the checksum
 * into a copy, so patching can go on after a build.
 */
#include "authoring/SaveImageBuilder.h"

#include <zlib.h>

#include <cstring>

namespace {
// The layout, written out here apart from the game's reader.
constexpr size_t kImageSize = 49624;
// The sizes nest: a level is 4 + 4 * 60 = 244 bytes, a world 4 + 20 * 244 = 4884, and ten worlds
// from offset 8 end at 48848, where the characters begin.
constexpr size_t kWorldsOffset = 8;
constexpr size_t kWorldSize = 4884;
constexpr size_t kLevelSize = 244;
constexpr size_t kResultSize = 60;
constexpr size_t kCharactersOffset = 48848;
constexpr size_t kCharacterSize = 20;
constexpr size_t kPlayCountOffset = 49500 + 8;
constexpr size_t kDifficultyOffset = 49596;
constexpr size_t kSettingFlagOffset = 49597;
constexpr size_t kMusicVolumeOffset = 49600;
constexpr size_t kSfxVolumeOffset = 49604;
constexpr size_t kCalibrationOffset = 49608;
constexpr size_t kBrightnessOffset = 49612;
}  // namespace

SaveImageBuilder::SaveImageBuilder(float musicVolume, float sfxVolume) : m_bytes(kImageSize, '\0') {
    PatchU32(0, 11);
    PatchU8(WorldOffset(0), 1);
    PatchU8(LevelOffset(0, 0), 1);
    PatchU8(CharacterOffset(0), 1);
    PatchU8(CharacterOffset(1), 1);
    PatchU32(kPlayCountOffset, 1);
    PatchU8(kDifficultyOffset, 1);
    PatchU8(kSettingFlagOffset, 1);
    PatchF32(kMusicVolumeOffset, musicVolume);
    PatchF32(kSfxVolumeOffset, sfxVolume);
    PatchF32(kCalibrationOffset, 1.0f);
    PatchF32(kBrightnessOffset, 0.5f);
}

void SaveImageBuilder::PatchU8(size_t offset, uint8_t value) {
    if (offset < m_bytes.size()) m_bytes[offset] = static_cast<char>(value);
}

void SaveImageBuilder::PatchU32(size_t offset, uint32_t value) {
    // Comparing offset first keeps the subtraction from wrapping; offset 49621 leaves 3 bytes and
    // is refused.
    if (offset > m_bytes.size() || m_bytes.size() - offset < 4) return;
    for (int i = 0; i < 4; ++i) m_bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

void SaveImageBuilder::PatchU64(size_t offset, uint64_t value) {
    // All eight bytes are checked here, otherwise PatchU32 could write the low half and drop the
    // high one.
    if (offset > m_bytes.size() || m_bytes.size() - offset < 8) return;
    PatchU32(offset, static_cast<uint32_t>(value));
    PatchU32(offset + 4, static_cast<uint32_t>(value >> 32));
}

void SaveImageBuilder::PatchF32(size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PatchU32(offset, bits);
}

size_t SaveImageBuilder::WorldOffset(int w) { return kWorldsOffset + static_cast<size_t>(w) * kWorldSize; }

size_t SaveImageBuilder::LevelOffset(int w, int l) { return WorldOffset(w) + 4 + static_cast<size_t>(l) * kLevelSize; }

size_t SaveImageBuilder::LevelResultOffset(int w, int l, int d) {
    return LevelOffset(w, l) + 4 + static_cast<size_t>(d) * kResultSize;
}

size_t SaveImageBuilder::CharacterOffset(int c) { return kCharactersOffset + static_cast<size_t>(c) * kCharacterSize; }

std::string SaveImageBuilder::Build() const {
    std::string bytes = m_bytes;
    const Bytef* data = reinterpret_cast<const Bytef*>(bytes.data());
    uLong crc = crc32(crc32(0L, Z_NULL, 0), data, 4);
    // Bytes 4 to 7 hold the checksum itself and are skipped, so a value patched there has no
    // effect on the result.
    crc = crc32(crc, data + 8, static_cast<uInt>(bytes.size() - 8));
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
    return bytes;
}
