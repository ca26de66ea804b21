#pragma once
// The reader of recording files (RecordingFormat.h). It checks every field
// before use and builds nothing from a damaged file.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/app/RecordingFormat.h"

struct RecordingSetting {
    uint32_t type;  // TuningType
    char key[kRecordingMaxKeyLength + 1];
    uint32_t value;
};

struct RecordingEvent {
    uint32_t step;
    uint16_t kind;  // RecordingEventKind
    uint32_t value;
};

struct Recording {
    DynArray<RecordingSetting> settings;
    DynArray<RecordingEvent> events;  // in non-decreasing step
};

// Fills *out from the file's bytes. False, with a short reason in *reason and
// *out emptied, for a wrong magic or version, a count or key length past its
// limit or the bytes, an unknown setting type or event kind, a bool other
// than 0 or 1, a quit value other than 0, a key holding a zero, nonzero
// padding, an event before the one ahead of it, or bytes after the last event.
bool ParseRecording(const uint8_t* data, size_t size, Recording* out, const char** reason);
