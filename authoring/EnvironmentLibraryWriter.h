#pragma once
// Writes environment libraries ("envlib", version 109;
// game/levels/EnvironmentLibraryFormat.h): the header, the 20-byte entries,
// then the embedded scene (BuildSceneData, its base offsets counting from
// the start of the file) at the next multiple of 16.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/SceneFileWriter.h"

struct EnvironmentEntryDef {
    int16_t world = 0;
    int16_t level = 0;
    uint16_t variant = 0;
    int16_t node = 0;  // the node of the scene that roots the entry
    float midDistance = 0.0f;
    float focusZ = 0.0f;
    float focusRange = 0.0f;
};

struct EnvironmentLibraryDef {
    uint32_t version = 109;
    std::vector<EnvironmentEntryDef> entries;
    SceneFileDef scene;
};

// The file's bytes; false, with a reason in *error, when the scene breaks a
// rule of its writer.
bool BuildEnvironmentLibraryFile(const EnvironmentLibraryDef& library, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteEnvironmentLibraryFile(const std::string& path, const EnvironmentLibraryDef& library, std::string* error);
