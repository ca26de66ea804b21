#pragma once
// Reads a beat library's bytes (BeatLibraryFormat.h) record by record, each
// field in file order, and checks the whole file before the loader builds
// anything from it. Strings are copied out of the bytes, so nothing read
// keeps a pointer into them except the header's effects name, which lies in
// the bytes and lives as long as they do.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"
#include "game/beats/BeatLibraryFormat.h"
#include "game/levels/BeatParams.h"

struct BeatLibraryHeader {
    uint32_t version;
    uint32_t recordTable;
    int32_t recordCount;      // none when below 1
    const char* effectsName;  // in the bytes; "" for none; null when it is not terminated inside them
};

struct BeatLibraryRecord {
    char name[kBeatLibraryNameSize + 1];  // the stored bytes, terminated after them
    int32_t type;
    uint32_t dataOffset;
};

// A record's data block. Each text is the stored field, terminated after it.
struct BeatLibraryData {
    char sceneLists[kBeatLibraryGroupCount][512 + 1];
    char effectNames[kBeatLibraryEffectSlotCount][kBeatLibraryEffectNameSize + 1];
    float width;
    float height;
    float approachVelocity[2];
    BeatParams params;
    float values[2];  // at 1764 and 1768: the bob's amplitude and period, or the bounce's height and period
};

class BeatLibraryFile {
public:
    BeatLibraryFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Everything the loader reads, before it reads it: the header, the
    // version (23), the effects name ending inside the file, the record
    // table and every record's data block inside the file, every record's
    // name ending inside its field and its type supported, and the texts
    // its type uses ending inside their fields (the scene lists, the effect
    // names when the library has effects, a menu name in the params). A
    // version mismatch, a bad value for an unsupported type, or bad data
    // naming the record, for FailBadFile("BeatLibraryResource", ...).
    ReadResult Check() const;

    // Reads past the end give zeros; call after a good Check.
    BeatLibraryHeader ReadHeader() const;
    // The record count, 0 when below 1.
    int GetRecordCount(const BeatLibraryHeader& header) const;
    BeatLibraryRecord ReadRecord(const BeatLibraryHeader& header, int index) const;
    void ReadData(const BeatLibraryRecord& record, BeatLibraryData& out) const;

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Whether the type keeps scene lists, effect names or params from its block.
bool BeatTypeTakesSceneLists(int32_t type);
bool BeatTypeTakesEffectNames(int32_t type);
bool BeatTypeTakesParams(int32_t type);
