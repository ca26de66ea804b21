#pragma once
// Writes animation data ("qzanim", version 16): the curve, quaternion curve
// and clip tables and the data they point to, in the layout of
// engine/anim/AnimFormat.h. Indices refer to the def's own tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AnimKeyDef {
    int32_t frame = 0;
    float value = 0.0f;
    float inTangent = 0.0f;   // types 4 and 5
    float outTangent = 0.0f;  // types 4 and 5; for type 3 the one tangent of the key
    // Type 5: the segment's mode (0-7; 1 step, 3 and 4 Hermite, else linear),
    // stored in place of the out-tangent's three lowest bits.
    uint32_t mode = 0;
};

struct AnimCurveDef {
    int type = 2;  // 1 step, 2 linear, 3 Hermite, 4 Hermite in/out, 5 mixed
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    std::vector<AnimKeyDef> keys;  // at least one, frames strictly ascending
};

struct AnimQuatKeyDef {
    int32_t frame = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;  // each -1 to 1, stored * 32767 rounded
};

struct AnimQuatCurveDef {
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    std::vector<AnimQuatKeyDef> keys;  // at least one, frames strictly ascending
};

// Curve indices; -1 for none.
struct AnimTrackDef {
    int position[3] = {-1, -1, -1};
    int scale[3] = {-1, -1, -1};
    int euler[3] = {-1, -1, -1};
    int rotation = -1;  // quaternion curve, used when useEuler is false
    bool useEuler = false;
    int rotationOrder = 0;  // 0 XYZ, 1 ZYX, 2 ZXY
};

struct AnimBoneDef {
    AnimTrackDef track;
    int parent = -1;     // an earlier bone, or -1
    uint32_t flags = 0;  // bit 0: scale compensation
};

struct AnimSampledDef {
    std::vector<int32_t> frames;  // at least one, ascending
    std::string values;           // frames.size() values of valueSize bytes
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    uint32_t valueSize = 1;
};

// The clip's data is the member for its type; the others are not written.
struct AnimClipDef {
    std::string name;  // at most 31 characters
    int type = 1;      // 1-6 or 9
    uint16_t flags = 0;
    uint32_t tag = 0;
    int32_t length = 0;
    float framesPerSecond = 30.0f;
    int curve = -1;                                // type 1
    std::array<int, 4> vector = {-1, -1, -1, -1};  // types 2, 9: the first -1 ends it
    AnimTrackDef track;                            // type 3
    std::vector<std::array<int, 4>> vectors;       // type 4
    std::vector<AnimBoneDef> bones;                // type 5
    AnimSampledDef sampled;                        // type 6
};

struct AnimFileDef {
    std::vector<AnimCurveDef> curves;
    std::vector<AnimQuatCurveDef> quatCurves;
    std::vector<AnimClipDef> clips;
};

// The bytes of animation data that will lie position bytes after the base
// its offsets count from (0 for a file of its own). False, with a reason in
// *error, when the def breaks a rule above.
bool BuildAnimData(const AnimFileDef& anim, size_t position, std::string* bytes, std::string* error);
// A file of its own.
bool BuildAnimFile(const AnimFileDef& anim, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteAnimFile(const std::string& path, const AnimFileDef& anim, std::string* error);
