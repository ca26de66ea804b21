#pragma once
// A bounds-checked cursor for reading stored formats field by field.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ReadResult.h"

// True when count records of recordSize bytes from offset lie inside size
// bytes; the product is never formed, so no count can wrap it.
inline bool TableFits(uint64_t offset, uint64_t count, uint64_t recordSize, uint64_t size) {
    return offset <= size && (recordSize == 0 || count <= (size - offset) / recordSize);
}

// A cursor over a byte range, one little-endian field per call. A read past
// the end returns 0, reads nothing and sets the failed flag, which stays set.
// The first such read is recorded with its offset and the name of what was
// being read, so that a reader checks once at the end of a record and hands
// back Result().
class ByteReader {
public:
    // what names the bytes in a short read's result until Name changes it.
    ByteReader(const uint8_t* data, size_t size, const char* what = "data outside the file")
        : m_data(data), m_size(size), m_what(what) {}

    // A cursor over the size bytes at offset (fewer when the range ends
    // first), starting at the record's first byte, with this cursor's name;
    // Seek and Position count from the record, a short read reports its
    // offset in this cursor's range. Past the end it starts failed.
    ByteReader Record(size_t offset, size_t size) const {
        size_t start = offset < m_size ? offset : m_size;
        size_t room = m_size - start;
        ByteReader record(m_data + start, size < room ? size : room, m_what);
        record.m_index = m_index;
        record.m_origin = m_origin + start;
        if (offset > m_size) record.Fail(offset - m_size);
        return record;
    }

    // Names what the following reads belong to (index: its record number, or
    // -1); a short read already recorded keeps its name.
    void Name(const char* what, int32_t index = -1) {
        m_what = what;
        m_index = index;
    }

    // Moves to an absolute offset; past the end sets the failed flag.
    void Seek(size_t offset) {
        if (offset > m_size) {
            Fail(offset - m_size);
            m_position = m_size;
        } else {
            m_position = offset;
        }
    }
    // Moves over count bytes that are not read.
    void Skip(size_t count) {
        if (Has(count)) m_position += count;
    }

    uint8_t U8() { return Has(1) ? ReadU8(Advance(1)) : 0; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { return Has(2) ? ReadLE16(Advance(2)) : 0; }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() { return Has(4) ? ReadLE32(Advance(4)) : 0; }
    int32_t I32() { return Has(4) ? ReadLEI32(Advance(4)) : 0; }
    float F32() { return Has(4) ? ReadLEFloat(Advance(4)) : 0.0f; }
    // Copies count bytes to out; a short read zeroes out instead.
    void Bytes(void* out, size_t count) {
        if (Has(count))
            std::memcpy(out, Advance(count), count);
        else
            std::memset(out, 0, count);
    }

    size_t Position() const { return m_position; }
    size_t Size() const { return m_size; }
    // True once any read or seek ran past the end.
    bool Failed() const { return m_failed; }
    // Ok, or kShort with the name, record number and offset of the first
    // short read or seek.
    ReadResult Result() const {
        ReadResult result;
        if (!m_failed) return result;
        result.status = ReadStatus::kShort;
        result.what = m_failWhat;
        result.index = m_failIndex;
        result.offset = m_failOffset;
        return result;
    }

private:
    bool Has(size_t count) {
        if (m_size - m_position >= count) return true;
        Fail(0);
        return false;
    }
    const uint8_t* Advance(size_t count) {
        const uint8_t* p = m_data + m_position;
        m_position += count;
        return p;
    }
    // Records the first failure; beyond: how far past the end a seek went.
    void Fail(size_t beyond) {
        if (m_failed) return;
        m_failed = true;
        m_failWhat = m_what;
        m_failIndex = m_index;
        size_t at = beyond > 0 ? m_size : m_position;
        m_failOffset = m_origin + at;
        m_failOffset = beyond > SIZE_MAX - m_failOffset ? SIZE_MAX : m_failOffset + beyond;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    size_t m_origin = 0;  // where m_data lies in the range offsets are reported in
    const char* m_what;
    int32_t m_index = -1;
    bool m_failed = false;
    const char* m_failWhat = "";
    int32_t m_failIndex = -1;
    size_t m_failOffset = 0;
};
