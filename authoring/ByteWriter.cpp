/*
 * Appends numbers, names and raw bytes to one growing string, low byte first, because the wider
 * writers shift their value down into U8. A word not yet known is held by a zero from ReserveU32
 * and overwritten in place later, so earlier offsets stay valid. WriteTo puts the finished string
 * on disk.
 */
#include "authoring/ByteWriter.h"

#include <cstdio>
#include <cstring>

void ByteWriter::U8(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }

void ByteWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>(value >> shift));
}

void ByteWriter::I32(int32_t value) { U32(static_cast<uint32_t>(value)); }

void ByteWriter::F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
}

void ByteWriter::Bytes(const void* data, size_t size) { m_bytes.append(static_cast<const char*>(data), size); }

void ByteWriter::Name(const std::string& text, size_t length) {
    size_t used = text.size() < length ? text.size() : length;
    m_bytes.append(text, 0, used);
    // Text that fills the field gets no padding, hence no terminator; a caller that needs one must
    // check the length first.
    Zeros(length - used);
}

// The alignment must not be zero. With 16, size 18 gains 14 zeros and size 32 none.
void ByteWriter::Align(size_t alignment) {
    while (m_bytes.size() % alignment != 0) U8(0);
}

void ByteWriter::Zeros(size_t count) { m_bytes.append(count, '\0'); }

size_t ByteWriter::ReserveU32() {
    size_t offset = Position();
    U32(0);
    return offset;
}

void ByteWriter::PatchU32(size_t offset, uint32_t value) {
    // Overwrites only: the four bytes must already exist.
    for (int i = 0; i < 4; ++i) m_bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

void ByteWriter::PatchU8(size_t offset, uint8_t value) { m_bytes[offset] = static_cast<char>(value); }

bool ByteWriter::WriteTo(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
    // Closing comes first so that the file is closed even after a short write, and a failure to
    // flush counts too.
    return std::fclose(file) == 0 && ok;
}
