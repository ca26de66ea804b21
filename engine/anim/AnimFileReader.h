#pragma once
// Reads animation data into an AnimResource, checking every count, offset
// and index against the bytes it may read. It reports the first problem
// instead of stopping, so that the loaders decide how to fail (they call
// FailAnimRead) and a fuzzer can read any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimFormat.h"

class AnimResource;

enum class AnimReadStatus {
    kOk,
    kVersionMismatch,  // value: the version read
    kBadCurveType,     // value: the curve type read
    kBadClipType,      // value: the clip type read
    kClipNameTooLong,  // storedName: the 32 bytes of the name
    kBadData,          // what, index: which record is out of bounds or bad
};

struct AnimReadResult {
    AnimReadStatus status = AnimReadStatus::kOk;
    int32_t value = 0;
    const char* what = "";
    int32_t index = -1;  // record number, -1 for none
    char storedName[kAnimClipNameSize + 1] = {};
};

// Fills the resource's empty tables from the header at data; offsets count
// from base, and only base to base + size is read. Adds the sizes of what it
// builds to the resource. On a problem it stops: what was built stays in the
// resource, consistent, for its destructor.
AnimReadResult ReadAnimData(AnimResource& resource, const uint8_t* data, const uint8_t* base, size_t size);

// The fatal error of a failed read of the resource named name.
[[noreturn]] void FailAnimRead(const AnimReadResult& result, const char* name);
