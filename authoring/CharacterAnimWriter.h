#pragma once
// Writes character animation files ("charanim", version 115;
// game/zavuzi/CharacterAnimFormat.h): the header with the trail anchors,
// the clip and set tables where they are placed (the gaps zero), then the
// embedded scene (BuildSceneData, its base offsets counting from the start
// of the file) at the next multiple of 16 past everything else.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/SceneFileWriter.h"

struct CharanimClipDef {
    std::string name;  // at most 32 characters; 32 fill the field without a terminator
    float weight = 1.0f;
    uint32_t loop = 1;  // any nonzero word loops
};

struct CharanimSetDef {
    int32_t id = 0;
    int32_t firstClip = 0;  // index into the clips
    int32_t clipCount = 1;
    uint32_t hasBox = 0;  // any nonzero word has a box
    float centre[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};  // width, height
};

struct CharanimFileDef {
    uint32_t version = 115;
    std::string name;        // at most 32 characters
    std::string effectName;  // at most 16 characters
    std::vector<CharanimClipDef> clips;
    std::vector<CharanimSetDef> sets;
    // Byte offsets of the tables; -1 places the clips after the header and
    // the sets after the clips.
    int64_t clipsAt = -1;
    int64_t setsAt = -1;
    SceneFileDef scene;
    int32_t mainNode = 0;     // node index in the scene
    int32_t secondNode = -1;  // negative: none (or from a set 30 clip)
    float scale = 1.0f;
    uint32_t anchorBones[2] = {0, 0};
    float anchorOffsets[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

// The file's bytes; false, with a reason in *error, when the scene breaks a
// rule of its writer or a name is too long.
bool BuildCharanimFile(const CharanimFileDef& file, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteCharanimFile(const std::string& path, const CharanimFileDef& file, std::string* error);
