#pragma once
// Writes an audio project (engine/audio/AudioProjectFormat.h, version 1):
// the group table, then the event table, in the def's order.

#include <cstdint>
#include <string>
#include <vector>

struct AudioEventDef {
    int32_t id = 0;         // unique, not negative
    std::string name;       // 1 to 63 printable ASCII characters
    int32_t group = -1;     // index into the def's groups; -1: none
    int32_t lengthMs = -1;  // -1: no length
    int instances = 1;      // 1 to 255
    int channels = 1;       // 1 to 8
};

struct AudioProjectDef {
    std::vector<std::string> groups;  // names, unique, as event names
    std::vector<AudioEventDef> events;
};

// The file's bytes; false, with a reason in *error, when the def breaks a
// rule above.
bool BuildAudioProject(const AudioProjectDef& project, std::string* bytes, std::string* error);
bool WriteAudioProject(const std::string& path, const AudioProjectDef& project, std::string* error);
