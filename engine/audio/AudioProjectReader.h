#pragma once
// Reads an audio project (AudioProjectFormat.h) into tables, checking every
// count, offset, index and name against the bytes and the format's limits.

#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioProjectFormat.h"
#include "engine/audio/AudioReadResult.h"
#include "engine/core/DynArray.h"

struct AudioGroupRecord {
    char name[kAudioNameSize];
};

struct AudioEventRecord {
    int32_t id;
    int32_t group;     // kAudioNoGroup or a group index
    int32_t lengthMs;  // kAudioNoLength or at least 0
    uint16_t instances;
    uint16_t channels;
    char name[kAudioNameSize];
};

struct AudioProjectData {
    DynArray<AudioGroupRecord> groups;  // in file order
    DynArray<AudioEventRecord> events;  // in file order
    DynArray<int32_t> eventsById;       // event indices, ascending by id
};

// Fills the empty tables of out from size bytes at data. On a problem the
// tables hold what was read so far.
AudioReadResult ReadAudioProject(const uint8_t* data, size_t size, AudioProjectData* out);

// The index of the event with that id, or -1.
int FindAudioEvent(const AudioProjectData& project, int32_t id);
