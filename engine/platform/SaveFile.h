#pragma once
// The container of a save slot on disk: a 120-byte header with a title and a
// description, then two opaque blobs, the extra data and the main data.
//
// Layout (little-endian u32 fields): 0 version (1 or 2, written as 2),
// 4 title[32], 36 description[64], 100 extra offset, 104 extra size,
// 108 main offset, 112 main size, 116 identifier "qmsf" (version 2 only),
// then the blobs. The writer puts the extra blob right behind the header and
// the main blob behind it; the reader follows the stored offsets.

#include <cstddef>
#include <cstdint>

class DataBuffer;

constexpr uint32_t kSaveFileHeaderSize = 120;
constexpr uint32_t kSaveFileMaxExtraSize = 1048576;  // extra blobs are smaller than this
constexpr uint32_t kSaveFileMaxMainSize = 33554432;  // main blobs are smaller than this

class SaveFile {
public:
    // Empty texts, no buffers.
    SaveFile();
    // Copies the texts (cut to 31 and 63 characters) and takes a reference on
    // each buffer given (either may be null).
    SaveFile(const char* title, const char* description, DataBuffer* extra, DataBuffer* main);
    // Drops both references.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Bounded copies; false when cut.
    bool SetTitle(const char* text);
    bool SetDescription(const char* text);
    // Take a reference on the new buffer (or null), then drop the old one.
    void SetExtraData(DataBuffer* buffer);
    void SetMainData(DataBuffer* buffer);

    // New buffer of exactly 120 + both used sizes: header, extra blob, main blob.
    DataBuffer* Serialize() const;
    // Fills the container from a file image; true when it then holds main
    // data of at least one byte. Nothing changes, and at most one line is
    // logged, when the image is rejected: shorter than the header (silent),
    // "SaveFile: invalid version", "SaveFile: invalid identifier", or
    // "SaveFile: invalid data size" for a blob too big, outside the image or
    // over the header.
    bool Parse(const uint8_t* bytes, size_t size);
    // Replaces the file at path as a whole with Serialize's bytes; false when
    // that fails (the old file is kept) or when a blob is too big to be read
    // back ("SaveFile: invalid data size").
    bool WriteToFile(const char* path) const;
    // Reads the whole file and parses it; false when it cannot be read or parsed.
    bool ReadFromFile(const char* path);

    char title[32];
    char description[64];
    DataBuffer* extraData;  // one reference held, or null
    DataBuffer* mainData;   // one reference held, or null
};
