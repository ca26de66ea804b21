/*
 * Holds an old save image as a byte string whose fields callers overwrite by offset, and hands out
 * a copy with its checksum filled in. Each block's offset is computed from the block before it, so
 * the record sizes and the counts chosen through m_small fix the whole layout.
 */
#include "authoring/LegacySaveImageBuilder.h"

#include <zlib.h>

#include <cstring>

namespace {
// The layout, written out here apart from the game's converter.
constexpr size_t kWorldsOffset = 8;
// A 4-byte head and 20 levels of 244 bytes; a level is likewise a 4-byte head and 4 results of 60.
constexpr size_t kWorldSize = 4884;
constexpr size_t kLevelSize = 244;
constexpr size_t kResultSize = 60;
constexpr size_t kCharacterSize = 20;
constexpr size_t kFlagCount = 32;
constexpr size_t kRewardCount = 90;
constexpr size_t kStatisticsSize = 96;
// Difficulty, setting flag, padding, four floats, character and costume.
constexpr size_t kSettingsSize = 28;
}  // namespace

// m_small has to be set before the body runs, because DifficultyOffset depends on it through the
// counts.
LegacySaveImageBuilder::LegacySaveImageBuilder(uint32_t version) : m_small(version < 9) {
    m_bytes.assign(DifficultyOffset() + kSettingsSize, '\0');
    PatchU32(0, version);
}

void LegacySaveImageBuilder::PatchU8(size_t offset, uint8_t value) {
    if (offset < m_bytes.size()) m_bytes[offset] = static_cast<char>(value);
}

// Subtracting after the first test cannot wrap, whereas offset + 4 could for a huge offset. The
// lowest byte goes first.
void LegacySaveImageBuilder::PatchU32(size_t offset, uint32_t value) {
    if (offset > m_bytes.size() || m_bytes.size() - offset < 4) return;
    for (int i = 0; i < 4; ++i) m_bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The full 8 bytes are checked here so that a field cut by the end is not half written.
void LegacySaveImageBuilder::PatchU64(size_t offset, uint64_t value) {
    if (offset > m_bytes.size() || m_bytes.size() - offset < 8) return;
    PatchU32(offset, static_cast<uint32_t>(value));
    PatchU32(offset + 4, static_cast<uint32_t>(value >> 32));
}

void LegacySaveImageBuilder::PatchF32(size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PatchU32(offset, bits);
}

void LegacySaveImageBuilder::Resize(size_t size) { m_bytes.resize(size, '\0'); }

size_t LegacySaveImageBuilder::WorldOffset(int w) const { return kWorldsOffset + static_cast<size_t>(w) * kWorldSize; }

size_t LegacySaveImageBuilder::LevelOffset(int w, int l) const {
    return WorldOffset(w) + 4 + static_cast<size_t>(l) * kLevelSize;
}

size_t LegacySaveImageBuilder::LevelResultOffset(int w, int l, int d) const {
    return LevelOffset(w, l) + 4 + static_cast<size_t>(d) * kResultSize;
}

size_t LegacySaveImageBuilder::CharacterOffset(int c) const {
    return WorldOffset(WorldCount()) + static_cast<size_t>(c) * kCharacterSize;
}

size_t LegacySaveImageBuilder::TreasuresOffset() const { return CharacterOffset(CharacterCount()); }

size_t LegacySaveImageBuilder::FlagsOffset() const { return TreasuresOffset() + static_cast<size_t>(TreasureCount()); }

size_t LegacySaveImageBuilder::RewardsOffset() const { return FlagsOffset() + kFlagCount; }

// Rounds up to a multiple of 4, as 90 reward bytes break the alignment: 34562 becomes 34564 in the
// small layout.
size_t LegacySaveImageBuilder::StatisticsOffset() const {
    const size_t end = RewardsOffset() + kRewardCount;
    return (end + 3) / 4 * 4;
}

size_t LegacySaveImageBuilder::DifficultyOffset() const { return StatisticsOffset() + kStatisticsSize; }

// The checksum's own four bytes are left out of the sum, so their old content does not matter. An
// image cut below 8 bytes has no room for it and is returned as it is.
std::string LegacySaveImageBuilder::Build() const {
    std::string bytes = m_bytes;
    if (bytes.size() < 8) return bytes;
    const Bytef* data = reinterpret_cast<const Bytef*>(bytes.data());
    uLong crc = crc32(crc32(0L, Z_NULL, 0), data, 4);
    crc = crc32(crc, data + 8, static_cast<uInt>(bytes.size() - 8));
    for (int i = 0; i < 4; ++i) bytes[4 + static_cast<size_t>(i)] = static_cast<char>(crc >> (8 * i));
    return bytes;
}
