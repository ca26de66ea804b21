#pragma once
// Checks an effects file before anything is built from it: the header, every
// table against the file's bytes, every emitter list, and every index a
// record holds against the count of the table it points into. The records
// are then read in place without further checks. It reports the first
// problem instead of stopping, so that the loader decides how to fail and a
// fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"

// The embedded animation block is checked by its own reader when it is
// loaded. The result: a version mismatch, or bad data naming the record
// (with its number when there is one); FailBadFile("EffectsResource", ...)
// gives "EffectsResource: version mismatch (%d != %d)" or
// "EffectsResource: bad file %s (%s)".
ReadResult CheckEffectsData(const uint8_t* data, size_t size);
