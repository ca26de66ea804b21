#pragma once
// Bringing the save data of older versions of the game up to the current
// image. Old images hold the same records with fewer of them and without
// the fields that came later; each field is read in order with its
// alignment, only when the old version stores it, and takes its default
// otherwise. A read that would pass the end of the data stops the reader.

#include <cstddef>
#include <cstdint>

#include "game/save/SaveGameData.h"

// Versions that ConvertSaveGameData brings up to kSaveGameVersion.
constexpr uint32_t kFirstConvertedSaveVersion = 7;
constexpr uint32_t kLastConvertedSaveVersion = 9;

// A cursor over stored save data of one old version.
class SaveReader {
public:
    // data is not owned and must outlive the reader.
    SaveReader(const uint8_t* data, size_t size, uint32_t oldVersion);

    // Each field is stored from version first to version last (-1: still
    // stored). Not stored: the destination takes the default and nothing is
    // read. Stored: once the reader has failed nothing happens; else the
    // position is aligned (1, 2 or 4) and the field copied, or the reader
    // fails when that would pass the end, leaving the destination as it was.
    void U8(uint8_t& out, uint8_t fallback, int first, int last = -1);
    void U32(uint32_t& out, uint32_t fallback, int first, int last = -1);
    void I32(int32_t& out, int32_t fallback, int first, int last = -1);
    void F32(float& out, float fallback, int first, int last = -1);
    // 8 bytes at a 4-byte boundary.
    void U64(uint64_t& out, uint64_t fallback, int first, int last = -1);
    // Rounds the position up to a multiple of alignment; fails past the end.
    void Align(size_t alignment);

    // No read has passed the end yet.
    bool IsOk() const { return m_ok; }
    size_t GetPosition() const { return m_position; }
    uint32_t GetOldVersion() const { return m_oldVersion; }

private:
    bool IsStored(int first, int last) const;
    // The size bytes of a stored field at its alignment, or null (failed).
    const uint8_t* Take(size_t alignment, size_t size);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position;
    uint32_t m_oldVersion;
    bool m_ok;
};

// Converts the stored data of version 7 to 9 (its first u32) into image,
// which holds the defaults of a new save (ResetSaveGameData) on entry. The
// chosen character and costume are not stored in a form that is read; they
// keep their defaults. True when every field read stayed inside the data;
// false leaves image partly converted, for the caller to reset.
bool ConvertSaveGameData(const uint8_t* bytes, size_t size, SaveGameData& image);
