#pragma once
// The animation file ("qzanim", version 16): record sizes and codes shared by
// the reader and the writer. All fields are little-endian; every offset counts
// from the base (the first byte of the file, or of the file that embeds the
// animation data).
//
// Header: version at 4; curve records at the offset in 12, their count in 16;
// quaternion curve records at 20, count 24; clip records at 28, count 32.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kAnimResourceType = 7;
constexpr uint32_t kAnimFileVersion = 16;
constexpr size_t kAnimHeaderSize = 36;

// Offset of keys u32, key count i32, start frame i32, end frame i32, curve type u8, 3 unread bytes.
constexpr size_t kAnimCurveRecordSize = 20;
// Offset of keys u32, key count i32, start frame i32, end frame i32.
constexpr size_t kAnimQuatCurveRecordSize = 16;
// Frame i32, then x, y, z, w as i16 scaled by 32767.
constexpr size_t kAnimQuatKeySize = 12;
// Name char[32], clip type u16, flags u16, curve index or data offset u32,
// tag u32, length in frames i32, frames per second f32.
constexpr size_t kAnimClipRecordSize = 52;
constexpr int kAnimClipNameSize = 32;
// Four i16 curve indices x, y, z, w; the first negative one ends the vector.
constexpr size_t kAnimVectorRecordSize = 8;
// i16 curve indices: position x, y, z at 0; scale x, y, z at 8; Euler x, y, z
// at 16; the quaternion curve at 24; rotation kind u8 at 26 (non-zero: Euler);
// rotation order u8 at 27.
constexpr size_t kAnimTrackRecordSize = 28;
// Offset of the vector records u32, their count i32.
constexpr size_t kAnimVectorListRecordSize = 8;
// Offset of the bone records u32, bone count i32, an unread u8.
constexpr size_t kAnimPoseRecordSize = 9;
// A track record, an unread u32, parent index u32 at 32 (kAnimNoParent: a
// root), bone flags u32 at 36.
constexpr size_t kAnimBoneRecordSize = 40;
constexpr uint32_t kAnimNoParent = 0xFFFFFFFFu;
// Offsets of the frame array (i32 each) and the value array, entry count,
// start frame, end frame, value size in bytes; six 32-bit words.
constexpr size_t kAnimSampledRecordSize = 24;

enum AnimCurveType : uint32_t {
    kAnimCurveStep = 1,          // frame, value
    kAnimCurveLinear = 2,        // frame, value
    kAnimCurveHermite = 3,       // frame, value, tangent on both sides
    kAnimCurveHermiteInOut = 4,  // frame, value, in-tangent, out-tangent
    kAnimCurveMixed = 5,         // frame, value, in-tangent, out-tangent whose low 3 bits are the segment's mode
};

// Bytes of one stored key of a curve type; 0 for an unknown type.
inline size_t AnimCurveKeySize(uint32_t curveType) {
    switch (curveType) {
        case kAnimCurveStep:
        case kAnimCurveLinear:
            return 8;
        case kAnimCurveHermite:
            return 12;
        case kAnimCurveHermiteInOut:
        case kAnimCurveMixed:
            return 16;
        default:
            return 0;
    }
}

// Segment modes of kAnimCurveMixed keys; any other mode is linear.
constexpr uint32_t kAnimModeMask = 7;
constexpr uint32_t kAnimModeStep = 1;
constexpr uint32_t kAnimModeHermite = 3;
constexpr uint32_t kAnimModeHermiteToo = 4;

enum AnimClipType : uint32_t {
    kAnimClipCurve = 1,       // one curve of the curve table
    kAnimClipVector = 2,      // up to four curves
    kAnimClipTrack = 3,       // position, rotation and scale of one object
    kAnimClipVectorList = 4,  // a list of vectors
    kAnimClipPose = 5,        // one track per bone with a parent hierarchy
    kAnimClipSampled = 6,     // fixed-size values stepped by frame
    kAnimClipVectorAlt = 9,   // read and evaluated as kAnimClipVector
};

enum AnimClipFlags : uint32_t {
    kAnimClipLoop = 1u << 0,
    kAnimClipAutoPlay = 1u << 1,
};

enum AnimBoneFlags : uint32_t {
    // The bone's axes do not inherit the scales of the bones above it.
    kAnimBoneScaleCompensation = 1u << 0,
};
