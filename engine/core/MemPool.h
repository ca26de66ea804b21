#pragma once
// A bump allocator over one block, reset as a whole (per-frame draw data).

#include <cstdint>

class MemPool {
public:
    MemPool() = default;
    // A pool over a given block; with ownsBlock the pool frees it.
    MemPool(void* base, uint32_t capacity, bool ownsBlock);
    ~MemPool();
    MemPool(const MemPool&) = delete;
    MemPool& operator=(const MemPool&) = delete;

    // Allocates an owned block of capacity bytes.
    void Init(uint32_t capacity);
    // base + used rounded up to alignment (a power of two, relative to the
    // block's start). Fatal "MemPool: out of space!" when it would pass the end.
    void* Alloc(uint32_t size, uint32_t alignment);
    // Grows block, the last allocation (oldSize bytes), to newSize bytes in
    // place; false, and nothing changes, when it is not the last one or the
    // pool has no room for the rest.
    bool Extend(void* block, uint32_t oldSize, uint32_t newSize);
    // Every earlier allocation becomes invalid.
    void Reset() { m_used = 0; }
    // Frees an owned block; the pool is empty afterwards.
    void Release();

    uint32_t Used() const { return m_used; }
    uint32_t Capacity() const { return m_capacity; }
    uint8_t* Base() const { return m_base; }

private:
    uint8_t* m_base = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    bool m_ownsBlock = false;
};
