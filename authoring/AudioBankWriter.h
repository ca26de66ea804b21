#pragma once
// Writes an audio bank (engine/audio/AudioBankFormat.h, version 1): the
// header, the entry records in the def's order, then each entry's samples.

#include <cstdint>
#include <string>
#include <vector>

struct AudioBankEntryDef {
    int32_t eventId = 0;           // unique in the bank, not negative
    int channels = 1;              // 1 to 8
    std::vector<int16_t> samples;  // a whole number of frames, channels interleaved
};

struct AudioBankDef {
    std::string groupName;  // the project group whose events these are
    uint32_t sampleRate = 22050;
    std::vector<AudioBankEntryDef> entries;
};

// The file's bytes; false, with a reason in *error, when the def breaks a
// rule above or the project format's name rules.
bool BuildAudioBank(const AudioBankDef& bank, std::string* bytes, std::string* error);
bool WriteAudioBank(const std::string& path, const AudioBankDef& bank, std::string* error);
