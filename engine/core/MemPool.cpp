/*
 * Hands out pieces of one contiguous block by pushing a single offset forward. Alloc and Extend
 * advance that offset, and single pieces are not given back. Init drops any former block first, so
 * pointers from before it must no longer be used.
 */
#include "engine/core/MemPool.h"

#include "engine/platform/os/FatalError.h"

MemPool::MemPool(void* base, uint32_t capacity, bool ownsBlock)
    : m_base(static_cast<uint8_t*>(base)), m_capacity(capacity), m_used(0), m_ownsBlock(ownsBlock) {}

MemPool::~MemPool() { Release(); }

void MemPool::Init(uint32_t capacity) {
    Release();
    m_base = new uint8_t[capacity];
    m_capacity = capacity;
    m_used = 0;
    m_ownsBlock = true;
}

void* MemPool::Alloc(uint32_t size, uint32_t alignment) {
    // 64-bit sums: a huge size or alignment must not wrap past the check.
    uint64_t mask = uint64_t{alignment} - 1;
    // Used 13 with alignment 8 gives (13 + 7) & ~7 = 16, and alignment 1 leaves the offset as it
    // is.
    uint64_t offset = (uint64_t{m_used} + mask) & ~mask;
    if (offset + size > m_capacity) FatalError("MemPool: out of space!");
    m_used = static_cast<uint32_t>(offset + size);
    return m_base + offset;
}

bool MemPool::Extend(void* block, uint32_t oldSize, uint32_t newSize) {
    // Addresses as integers: a block of another pool is compared, not subtracted.
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_base);
    if (m_base == nullptr || start < base || start - base > m_used) return false;
    const uint64_t offset = start - base;
    if (offset + oldSize != m_used || offset + newSize > m_capacity) return false;
    m_used = static_cast<uint32_t>(offset + newSize);
    return true;
}

void MemPool::Release() {
    // A borrowed block is only forgotten. Clearing the fields afterwards lets the destructor run
    // Release again without a second delete.
    if (m_ownsBlock) delete[] m_base;
    m_base = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_ownsBlock = false;
}
