#include "engine/core/ReadResult.h"

#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"

ReadResult ReadResult::Bad(const char* what, int32_t index) {
    ReadResult result;
    result.status = ReadStatus::kBadData;
    result.what = what;
    result.index = index;
    return result;
}

ReadResult ReadResult::VersionMismatch(uint32_t read, uint32_t expected) {
    ReadResult result;
    result.status = ReadStatus::kVersionMismatch;
    result.value = static_cast<int32_t>(read);
    result.expected = static_cast<int32_t>(expected);
    return result;
}

ReadResult ReadResult::BadValue(const char* message, int32_t value) {
    ReadResult result;
    result.status = ReadStatus::kBadValue;
    result.what = message;
    result.value = value;
    return result;
}

ReadResult ReadResult::NameTooLong(const uint8_t* field, int fieldSize) {
    ReadResult result;
    result.status = ReadStatus::kNameTooLong;
    int size = fieldSize < kNameSize ? fieldSize : kNameSize;
    std::memcpy(result.name, field, static_cast<size_t>(size));
    result.name[size] = '\0';
    result.value = size;
    return result;
}

void FailBadFile(const char* className, const char* file, const ReadResult& result) {
    // The version and value texts do not name the file: a line before them
    // does, unless the reader's own scope names it already. Logged here, not
    // through a scope of this frame: a fuzzer's hook jumps out of the fatal
    // path, and a scope jumped over would stay registered.
    const bool textNamesNoFile =
        result.status == ReadStatus::kVersionMismatch || result.status == ReadStatus::kBadValue;
    if (textNamesNoFile && !FatalErrorFile::AnyInScope()) LogMessage("%s: error in file %s", className, file);
    switch (result.status) {
        case ReadStatus::kVersionMismatch:
            FatalError("%s: version mismatch (%d != %d)", className, result.value, result.expected);
        case ReadStatus::kBadValue:
            FatalError("%s %d", result.what, result.value);
        case ReadStatus::kNameTooLong: {
            // The bounded copy reports it, as it does for every name that does not fit.
            char copy[ReadResult::kNameSize + 1];
            StrCopyOrDie(copy, result.name, result.value > 0 ? result.value : 1);
            break;
        }
        case ReadStatus::kOk:
        case ReadStatus::kShort:
        case ReadStatus::kBadData:
            break;
    }
    if (result.index >= 0)
        FatalError("%s: bad file %s (%s %d)", className, file, result.what, static_cast<int>(result.index));
    FatalError("%s: bad file %s (%s)", className, file, result.what);
}
