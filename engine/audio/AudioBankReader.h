#pragma once
// Reads an audio bank (AudioBankFormat.h), checking every count, offset and
// size against the bytes; the samples are left where they are.

#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioBankFormat.h"
#include "engine/audio/AudioProjectFormat.h"
#include "engine/audio/AudioReadResult.h"
#include "engine/core/DynArray.h"

struct AudioBankEntry {
    int32_t eventId;
    uint16_t channels;
    uint32_t sampleOffset;  // bytes into the sample data
    uint32_t frames;
};

struct AudioBankData {
    char groupName[kAudioNameSize];
    uint32_t sampleRate;
    DynArray<AudioBankEntry> entries;  // ascending by event id
    const uint8_t* samples;            // into the bytes read
    uint32_t sampleBytes;
};

// Fills out from size bytes at data; out->samples points into data. On a
// problem out holds what was read so far.
AudioReadResult ReadAudioBank(const uint8_t* data, size_t size, AudioBankData* out);

// The entry of that event, or null.
const AudioBankEntry* FindAudioBankEntry(const AudioBankData& bank, int32_t eventId);
