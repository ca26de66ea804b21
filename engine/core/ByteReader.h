#pragma once
// A bounds-checked cursor for reading stored formats field by field.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/ByteOrder.h"

// True when count records of recordSize bytes from offset lie inside size
// bytes; the product is never formed, so no count can wrap it.
inline bool TableFits(uint64_t offset, uint64_t count, uint64_t recordSize, uint64_t size) {
    return offset <= size && (recordSize == 0 || count <= (size - offset) / recordSize);
}

// A cursor over a byte range. A read past the end returns 0, reads nothing
// and sets the failed flag, which stays set; the loader checks it at the end
// of a record and reports the file and offset.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // Moves to an absolute offset; past the end sets the failed flag.
    void Seek(size_t offset) {
        if (offset > m_size) {
            m_failed = true;
            m_position = m_size;
        } else {
            m_position = offset;
        }
    }

    uint8_t U8() { return Has(1) ? ReadU8(Advance(1)) : 0; }
    uint16_t U16() { return Has(2) ? ReadLE16(Advance(2)) : 0; }
    uint32_t U32() { return Has(4) ? ReadLE32(Advance(4)) : 0; }
    int32_t I32() { return Has(4) ? ReadLEI32(Advance(4)) : 0; }
    float F32() { return Has(4) ? ReadLEFloat(Advance(4)) : 0.0f; }

    size_t Position() const { return m_position; }
    size_t Size() const { return m_size; }
    // True once any read or seek ran past the end.
    bool Failed() const { return m_failed; }

private:
    bool Has(size_t count) {
        if (m_size - m_position >= count) return true;
        m_failed = true;
        return false;
    }
    const uint8_t* Advance(size_t count) {
        const uint8_t* p = m_data + m_position;
        m_position += count;
        return p;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};
