/*
 * Turns the outcome of reading audio bytes into a small result value and that value into one log
 * line. CheckAudioMagicAndVersion judges a header, BadAudioData builds the result for a bad
 * record, and DescribeAudioReadResult words either of them. ReadAudioName checks and copies one
 * fixed-size name field.
 */
#include "engine/audio/AudioReadResult.h"

#include "engine/audio/AudioProjectFormat.h"
#include "engine/core/Str.h"

void DescribeAudioReadResult(const AudioReadResult& result, uint32_t expectedVersion, char* buffer, int size) {
    switch (result.status) {
        case AudioReadStatus::kOk:
            StrCopy(buffer, "no problem", size);
            break;
        case AudioReadStatus::kBadMagic:
            StrCopy(buffer, "not an audio file of this kind", size);
            break;
        case AudioReadStatus::kVersionMismatch:
            StrFormat(buffer, size, "version %d, not %u", result.value, expectedVersion);
            break;
        case AudioReadStatus::kBadData:
            if (result.index >= 0)
                StrFormat(buffer, size, "%s (record %d)", result.what, result.index);
            else
                StrCopy(buffer, result.what, size);
            break;
    }
}

bool ReadAudioName(const uint8_t* field, char* out) {
    size_t length = 0;
    while (length < kAudioNameSize && field[length] != 0) {
        uint8_t c = field[length];
        if (c < 0x20 || c > 0x7E) return false;
        ++length;
    }
    // Reaching kAudioNameSize means no terminator was found: the loop tests the length first, so
    // it never reads past the field. The copy below starts only after this check, so out is
    // untouched on failure.
    if (length == 0 || length == kAudioNameSize) return false;
    for (size_t i = 0; i <= length; ++i) out[i] = static_cast<char>(field[i]);
    return true;
}

// Only the pointer to what is kept, so the text must outlive the result, as a string literal does.
AudioReadResult BadAudioData(const char* what, int32_t index) {
    AudioReadResult result;
    result.status = AudioReadStatus::kBadData;
    result.what = what;
    result.index = index;
    return result;
}

AudioReadResult CheckAudioMagicAndVersion(uint32_t magic, uint32_t version, uint32_t expectedMagic,
                                          uint32_t expectedVersion) {
    AudioReadResult result;
    // The magic goes first: in a foreign file the version word means nothing.
    if (magic != expectedMagic) {
        result.status = AudioReadStatus::kBadMagic;
    } else if (version != expectedVersion) {
        result.status = AudioReadStatus::kVersionMismatch;
        result.value = static_cast<int32_t>(version);
    }
    return result;
}
