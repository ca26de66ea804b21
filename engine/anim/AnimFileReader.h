#pragma once
// Reads animation data into an AnimResource, checking every count, offset
// and index against the bytes it may read. It reports the first problem
// instead of stopping, so that the loaders decide how to fail (they call
// FailBadFile) and a fuzzer can read any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"

class AnimResource;

// Fills the resource's empty tables from the header at data; offsets count
// from base, and only base to base + size is read. Adds the sizes of what it
// builds to the resource. On a problem it stops: what was built stays in the
// resource, consistent, for its destructor. The result: a version mismatch,
// a bad curve type ("anim: invalid curve type"), a bad clip type
// ("animation: invalid anim type"), a clip name that fills its 32 bytes, or
// bad data naming the record (its number when there is one).
ReadResult ReadAnimData(AnimResource& resource, const uint8_t* data, const uint8_t* base, size_t size);
