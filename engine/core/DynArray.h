#pragma once
// The engine's growable array: pointer, count, capacity.
//
// Nothing is allocated until the first append. When full, an append grows the
// storage to count + max(count, 16); Reserve allocates exactly what it is asked
// for. Elements are moved on growth, so pointers into the array are valid only
// until the next append, insert or reserve.

#include <cassert>
#include <cstddef>
#include <new>
#include <utility>

#include "engine/platform/os/Memory.h"

template <typename T>
class DynArray {
public:
    DynArray() = default;
    ~DynArray() { Clear(); }

    DynArray(const DynArray& other) { CopyFrom(other); }
    DynArray& operator=(const DynArray& other) {
        if (this != &other) {
            Clear();
            CopyFrom(other);
        }
        return *this;
    }
    DynArray(DynArray&& other) noexcept { Steal(other); }
    DynArray& operator=(DynArray&& other) noexcept {
        if (this != &other) {
            Clear();
            Steal(other);
        }
        return *this;
    }

    // Number of elements in use.
    int Num() const { return m_count; }
    // Number of elements the storage holds without growing.
    int Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }

    T& operator[](int index) {
        assert(index >= 0 && index < m_count);
        return m_data[index];
    }
    const T& operator[](int index) const {
        assert(index >= 0 && index < m_count);
        return m_data[index];
    }
    T* Data() { return m_data; }
    const T* Data() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

    // Appends a copy of value and returns its index.
    int Append(const T& value) {
        if (m_count == m_capacity) {
            // value may live inside this array: copy it before the storage moves.
            T copy(value);
            Grow();
            new (&m_data[m_count]) T(std::move(copy));
        } else {
            new (&m_data[m_count]) T(value);
        }
        return m_count++;
    }
    int Append(T&& value) {
        if (m_count == m_capacity) {
            T moved(std::move(value));
            Grow();
            new (&m_data[m_count]) T(std::move(moved));
        } else {
            new (&m_data[m_count]) T(std::move(value));
        }
        return m_count++;
    }

    // Inserts value in front of the element at index (0..Num()); later elements move up.
    void Insert(int index, const T& value) {
        assert(index >= 0 && index <= m_count);
        T copy(value);
        if (m_count == m_capacity) Grow();
        new (&m_data[m_count]) T();
        for (int i = m_count; i > index; --i) m_data[i] = std::move(m_data[i - 1]);
        m_data[index] = std::move(copy);
        ++m_count;
    }

    // Removes the element at index; later elements move down, order is kept.
    void RemoveIndex(int index) {
        assert(index >= 0 && index < m_count);
        for (int i = index; i + 1 < m_count; ++i) m_data[i] = std::move(m_data[i + 1]);
        --m_count;
        m_data[m_count].~T();
    }

    // Removes the first element equal to value; false when there is none.
    bool Remove(const T& value) {
        int index = FindIndex(value);
        if (index < 0) return false;
        RemoveIndex(index);
        return true;
    }

    // Index of the first element equal to value, or -1.
    int FindIndex(const T& value) const {
        for (int i = 0; i < m_count; ++i)
            if (m_data[i] == value) return i;
        return -1;
    }

    // Makes room for exactly `capacity` elements when the storage is smaller.
    void Reserve(int capacity) {
        if (capacity > m_capacity) Reallocate(capacity);
    }

    // Sets the count; new elements are value-initialised, storage grows exactly.
    void SetNum(int count) {
        assert(count >= 0);
        Reserve(count);
        while (m_count < count) new (&m_data[m_count++]) T();
        while (m_count > count) m_data[--m_count].~T();
    }

    // Destroys the elements and keeps the storage.
    void Empty() {
        while (m_count > 0) m_data[--m_count].~T();
    }

    // Destroys the elements and frees the storage.
    void Clear() {
        Empty();
        MemFree(m_data);
        m_data = nullptr;
        m_capacity = 0;
    }

private:
    static_assert(alignof(T) <= 16, "DynArray storage is 16-byte aligned");

    void Grow() { Reallocate(m_count + (m_count > 16 ? m_count : 16)); }

    void Reallocate(int capacity) {
        T* data = static_cast<T*>(MemAllocAligned(16, static_cast<std::size_t>(capacity) * sizeof(T)));
        for (int i = 0; i < m_count; ++i) {
            new (&data[i]) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        MemFree(m_data);
        m_data = data;
        m_capacity = capacity;
    }

    void CopyFrom(const DynArray& other) {
        if (other.m_count == 0) return;
        Reallocate(other.m_count);
        for (int i = 0; i < other.m_count; ++i) new (&m_data[i]) T(other.m_data[i]);
        m_count = other.m_count;
    }

    void Steal(DynArray& other) {
        m_data = other.m_data;
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_count = 0;
        other.m_capacity = 0;
    }

    T* m_data = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};
