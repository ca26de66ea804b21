#pragma once
// A whole file mapped read-only.

#include <cstdint>

struct MappedFile {
    MappedFile() = default;
    // Closes the mapping when it is still open.
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Opens path read-only and maps it whole (closing any earlier mapping
    // first); false, and closed, when it is not a regular file or cannot be
    // mapped (an empty file cannot).
    bool Open(const char* path);
    // Unmaps and closes; back to the closed state. Nothing when closed.
    void Close();
    bool IsOpen() const { return data != nullptr; }

    int32_t fd = -1;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};
