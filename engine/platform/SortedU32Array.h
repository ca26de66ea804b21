#pragma once
// Ascending array of u32 values on the C heap (not through operator new).

#include <cstdint>

class SortedU32Array {
public:
    // Starts with room for 64 values.
    SortedU32Array();
    ~SortedU32Array();
    SortedU32Array(const SortedU32Array&) = delete;
    SortedU32Array& operator=(const SortedU32Array&) = delete;

    // Bisection search; true with the index of an equal value when present.
    bool Find(uint32_t value, int* index) const;
    // Inserts behind any equal values; returns the new count.
    int Insert(uint32_t value);

    int Num() const { return m_count; }
    uint32_t operator[](int index) const { return m_data[index]; }

private:
    uint32_t* m_data = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
