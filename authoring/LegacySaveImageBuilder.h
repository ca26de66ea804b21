#pragma once
// Builds save images as versions 7, 8 and 9 of the game wrote them, which
// the game converts when it loads them. They hold the records of the current
// image (see SaveImageBuilder) with fewer of them: versions 7 and 8 have 7
// worlds, 9 characters and 64 treasure bytes (34688 bytes in all), version
// 9 has 10, 20 and 128 (49624 bytes). In version 7 the second byte of a
// level record is one that later versions drop; from version 8 on it is the
// intro-seen flag. Every byte starts at zero except the version.

#include <cstddef>
#include <cstdint>
#include <string>

class LegacySaveImageBuilder {
public:
    // version 7, 8 or 9 (any other is laid out as 9).
    explicit LegacySaveImageBuilder(uint32_t version);

    // Overwrite the field at a byte offset; nothing for a field that does not
    // lie wholly inside the image.
    void PatchU8(size_t offset, uint8_t value);
    void PatchU32(size_t offset, uint32_t value);
    void PatchU64(size_t offset, uint64_t value);
    void PatchF32(size_t offset, float value);
    // Cuts the image or pads it with zero bytes.
    void Resize(size_t size);

    // Offsets in this version's layout: world w, its level l, that level's
    // result at difficulty d (0 to 3), character c; the first treasure,
    // flag and reward bytes; the statistics; the difficulty byte (the
    // setting flag follows it; the music and effects volumes, the
    // calibration and the brightness follow at the next 4-byte boundary).
    size_t WorldOffset(int w) const;
    size_t LevelOffset(int w, int l) const;
    size_t LevelResultOffset(int w, int l, int d) const;
    size_t CharacterOffset(int c) const;
    size_t TreasuresOffset() const;
    size_t FlagsOffset() const;
    size_t RewardsOffset() const;
    size_t StatisticsOffset() const;
    size_t DifficultyOffset() const;
    size_t VolumesOffset() const { return DifficultyOffset() + 4; }

    int WorldCount() const { return m_small ? 7 : 10; }
    int CharacterCount() const { return m_small ? 9 : 20; }
    int TreasureCount() const { return m_small ? 64 : 128; }

    // The bytes with the checksum at offset 4: zlib crc32 of the version
    // bytes, then of everything from offset 8.
    std::string Build() const;

private:
    bool m_small;
    std::string m_bytes;
};
