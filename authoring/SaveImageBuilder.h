#pragma once
// Builds save images: the 49624-byte main data of the save slot, version 11.
// It starts from the image of a new save, fields are patched at their byte
// offsets (the offset helpers find the records), and Build gives the bytes
// with their checksum computed.

#include <cstddef>
#include <cstdint>
#include <string>

class SaveImageBuilder {
public:
    // A new save: only world 0 and its level 0 unlocked, characters 0 and 1
    // unlocked, play count 1, difficulty 1, setting flag 1, the two volumes
    // (the game takes them from its tuning rows), calibration 1.0,
    // brightness 0.5, the rest zero.
    SaveImageBuilder(float musicVolume, float sfxVolume);

    // Overwrite the field at a byte offset; nothing for a field that does not
    // lie wholly inside the image.
    void PatchU8(size_t offset, uint8_t value);
    void PatchU32(size_t offset, uint32_t value);
    void PatchU64(size_t offset, uint64_t value);
    void PatchF32(size_t offset, float value);

    // Offsets of the records: world w (0 to 9), its level l (0 to 19), that
    // level's result at difficulty d (0 to 3), character c (0 to 19).
    static size_t WorldOffset(int w);
    static size_t LevelOffset(int w, int l);
    static size_t LevelResultOffset(int w, int l, int d);
    static size_t CharacterOffset(int c);

    // The bytes with the checksum at offset 4 recomputed: zlib crc32 of the
    // version bytes, then of everything from offset 8.
    std::string Build() const;

private:
    std::string m_bytes;
};
