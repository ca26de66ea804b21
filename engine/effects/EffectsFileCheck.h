#pragma once
// Checks an effects file before anything is built from it: the header, every
// table against the file's bytes, every emitter list, and every index a
// record holds against the count of the table it points into. The records
// are then read in place without further checks. It reports the first
// problem instead of stopping, so that the loader decides how to fail and a
// fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

enum class EffectsCheckStatus {
    kOk,
    kVersionMismatch,  // value: the version read
    kBadData,          // what, index: which record is out of bounds or bad
};

struct EffectsCheckResult {
    EffectsCheckStatus status = EffectsCheckStatus::kOk;
    int32_t value = 0;
    const char* what = "";
    int32_t index = -1;  // record number, -1 for none
};

// The embedded animation block is checked by its own reader when it is loaded.
EffectsCheckResult CheckEffectsData(const uint8_t* data, size_t size);

// The fatal error of a failed check of the file named name:
// "EffectsResource: version mismatch (%d != %d)" or
// "EffectsResource: bad file %s (%s)" (with the record number when there is one).
[[noreturn]] void FailEffectsCheck(const EffectsCheckResult& result, const char* name);
