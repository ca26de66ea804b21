#pragma once
// What a reader of stored bytes found, handed back by its checks instead of
// stopping, so that the loader decides whether a bad file is fatal (most
// call FailBadFile) and a fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

enum class ReadStatus {
    kOk,
    kShort,            // a field ran past the end of the bytes: what, index, offset
    kVersionMismatch,  // value: the version read; expected: the one the reader knows
    kBadValue,         // what: the whole message up to the value; value: the code read
    kNameTooLong,      // name: a stored name that fills its field of value bytes
    kBadData,          // what, index: which record, count or index is out of bounds or bad
};

struct ReadResult {
    // The longest stored name a kNameTooLong result carries.
    static constexpr int kNameSize = 64;

    ReadStatus status = ReadStatus::kOk;
    const char* what = "";  // a static text
    int32_t index = -1;     // record number, -1 for none
    int32_t value = 0;
    int32_t expected = 0;
    size_t offset = 0;  // kShort: where the first short read began
    char name[kNameSize + 1] = {};

    bool Ok() const { return status == ReadStatus::kOk; }

    static ReadResult Bad(const char* what, int32_t index = -1);
    static ReadResult VersionMismatch(uint32_t read, uint32_t expected);
    static ReadResult BadValue(const char* message, int32_t value);
    // The fieldSize bytes at field (cut to kNameSize), which hold no terminator.
    static ReadResult NameTooLong(const uint8_t* field, int fieldSize);
};

// The fatal error of a failed read of file by the class named className:
// "<class>: version mismatch (<read> != <expected>)"; "<what> <value>" for a
// bad value; the bounded copy's error for a name too long; otherwise
// "<class>: bad file <file> (<what>)", with " <index>" after what when the
// result names a record. Never returns, not even for an ok result.
[[noreturn]] void FailBadFile(const char* className, const char* file, const ReadResult& result);
