/*
 * Keeps values sorted as they arrive, so that lookups can halve the range instead of scanning.
 * Both searches rely on that order, which Insert preserves by opening a gap at the right place.
 * Running out of memory ends in OutOfMemory rather than in an error result.
 */
#include "engine/platform/SortedU32Array.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/os/Memory.h"

namespace {
uint32_t* AllocateValues(int count) {
    std::size_t bytes = static_cast<std::size_t>(count) * sizeof(uint32_t);
    auto* data = static_cast<uint32_t*>(std::malloc(bytes));
    if (data == nullptr) OutOfMemory(bytes);
    return data;
}
}  // namespace

SortedU32Array::SortedU32Array() : m_data(AllocateValues(64)), m_capacity(64) {}

SortedU32Array::~SortedU32Array() { std::free(m_data); }

// Among equal values the index is that of the first one probed, not of the first in order: {5, 5,
// 5} gives 1. Without a match index is left untouched.
bool SortedU32Array::Find(uint32_t value, int* index) const {
    int low = 0;
    int high = m_count - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        if (m_data[middle] == value) {
            if (index != nullptr) *index = middle;
            return true;
        }
        if (m_data[middle] < value)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return false;
}

int SortedU32Array::Insert(uint32_t value) {
    if (m_data == nullptr) {
        m_data = AllocateValues(16);
        m_capacity = 16;
    }
    // First position whose value is greater: the new value goes there, behind equals.
    int low = 0;
    // Inserting 5 into {3, 5, 5, 9} ends with low at 3, so only the 9 moves up.
    int high = m_count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (m_data[middle] <= value)
            low = middle + 1;
        else
            high = middle;
    }
    if (m_count == m_capacity) {
        // Doubles the room, but adds at least 16 places: 64 becomes 128.
        int capacity = m_count + (m_count > 16 ? m_count : 16);
        uint32_t* data = AllocateValues(capacity);
        std::memcpy(data, m_data, static_cast<std::size_t>(m_count) * sizeof(uint32_t));
        std::free(m_data);
        m_data = data;
        m_capacity = capacity;
    }
    std::memmove(m_data + low + 1, m_data + low, static_cast<std::size_t>(m_count - low) * sizeof(uint32_t));
    m_data[low] = value;
    return ++m_count;
}
