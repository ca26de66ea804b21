#pragma once
// The 32-byte trail anchor block of a character animation file, built in a
// test: bone A, bone B, offset A, offset B, little-endian.

#include <cstdint>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/math/Vector4.h"

struct TrailAnchorBlock {
    uint8_t bytes[32] = {};
};

inline uint32_t TrailFloatBits(float value) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value, "32-bit floats");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline TrailAnchorBlock TrailAnchors(uint32_t boneA, uint32_t boneB, const Vector4& offsetA, const Vector4& offsetB) {
    TrailAnchorBlock block;
    WriteLE32(block.bytes, boneA);
    WriteLE32(block.bytes + 4, boneB);
    const float offsets[6] = {offsetA.x, offsetA.y, offsetA.z, offsetB.x, offsetB.y, offsetB.z};
    for (int i = 0; i < 6; ++i) WriteLE32(block.bytes + 8 + 4 * i, TrailFloatBits(offsets[i]));
    return block;
}
