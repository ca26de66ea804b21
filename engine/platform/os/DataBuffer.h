#pragma once
// The reference-counted byte buffer that whole files are read into and
// written from. A new buffer holds one reference, its creator's; the last
// Release deletes it and frees owned storage.

#include <cstdint>

#include "engine/core/RefCounted.h"

class DataBuffer : public RefCounted {
public:
    // No storage, alignment 4, not owning.
    DataBuffer();
    // Frees the storage when the buffer owns it.
    ~DataBuffer() override;

    // New buffer owning storage of capacity bytes, used 0, alignment 4.
    static DataBuffer* Create(uint32_t capacity);
    // The same with the given alignment (raised to at least 16 by the allocator).
    static DataBuffer* CreateAligned(uint32_t alignment, uint32_t capacity);
    // New buffer over outside memory, never freed by it: used = capacity = size.
    static DataBuffer* Wrap(void* pointer, uint32_t size);
    // New owning buffer with the source's capacity and alignment and a copy of
    // its used bytes.
    static DataBuffer* Clone(const DataBuffer& source);
    // New buffer holding the whole regular file at path; null when it is not a
    // regular file, cannot be opened, or not all of it could be read.
    static DataBuffer* ReadFile(const char* path);

    // Gives the buffer owned storage of capacity bytes (used 0), freeing
    // storage it owned before.
    void Allocate(uint32_t capacity, uint32_t alignment);
    // Grows the storage to at least capacity bytes, keeping the used bytes; the
    // buffer owns the new storage.
    void Reserve(uint32_t capacity);
    // used = 0; the storage stays.
    void Clear() { used = 0; }
    // Writes the used bytes as the whole file at path (created or emptied);
    // true only when every byte was written and the file closed cleanly.
    bool WriteFile(const char* path) const;

    uint8_t* data;       // null when there is no storage
    uint32_t used;       // valid bytes from the start; never more than capacity
    uint32_t capacity;   // bytes of storage
    uint32_t alignment;  // what the storage was, or will be, allocated with
    uint8_t ownsData;    // set: the destructor frees data
};
