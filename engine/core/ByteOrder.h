#pragma once
// Little-endian fields at byte offsets, for reading and writing stored formats
// one field at a time, whatever the alignment of the bytes, without laying
// structs over them. The caller checks the bounds (ByteReader does it for
// sequential reads).

#include <cstdint>
#include <cstring>

inline uint8_t ReadU8(const uint8_t* p) { return p[0]; }

inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t ReadLE32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t ReadLEI32(const uint8_t* p) {
    uint32_t bits = ReadLE32(p);
    int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The float whose bit pattern is bits.
inline float FloatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline float ReadLEFloat(const uint8_t* p) { return FloatFromBits(ReadLE32(p)); }

inline void WriteLE16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void WriteLE32(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}
