#pragma once
// What the project and bank readers found wrong with their bytes. They stop
// at the first problem and report it instead of failing, so that the layer
// answers with a result code and a fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

enum class AudioReadStatus {
    kOk,
    kBadMagic,         // the first four bytes are not the format's
    kVersionMismatch,  // value: the version read
    kBadData,          // what, index: which record is out of bounds or bad
};

struct AudioReadResult {
    AudioReadStatus status = AudioReadStatus::kOk;
    int32_t value = 0;
    const char* what = "";
    int32_t index = -1;  // record number, -1 for none
};

// A kBadData result naming what is wrong and, when index is not -1, the
// record.
AudioReadResult BadAudioData(const char* what, int32_t index);
// The result of a header's first two words: kBadMagic, kVersionMismatch
// (with the version read) or kOk.
AudioReadResult CheckAudioMagicAndVersion(uint32_t magic, uint32_t version, uint32_t expectedMagic,
                                          uint32_t expectedVersion);

// One line for a log, such as "event id repeated (record 4)", into buffer
// (cut to size - 1 characters).
void DescribeAudioReadResult(const AudioReadResult& result, uint32_t expectedVersion, char* buffer, int size);

// Copies the zero-terminated name in a field of kAudioNameSize bytes into
// out (kAudioNameSize bytes); false when the field holds no terminator, or
// the name is empty or has a character outside printable ASCII.
bool ReadAudioName(const uint8_t* field, char* out);
