#pragma once
// Checks scene data before anything is built from it: the header, every
// record table, name, node type, parent index (and that no parent chain
// loops), the type data of every node kind, the material records, the
// skeletons' bones, the model offset table and the animation offset, against
// the bytes that may be read. The checks allocate nothing that outlives
// them and report the first problem instead of stopping, so that the loader
// decides how to fail (FailSceneCheck) and a fuzzer can feed any bytes.
// Embedded models and animation data are checked by their own readers.

#include <cstddef>
#include <cstdint>

class AnimResource;

enum class SceneCheckStatus {
    kOk,
    kVersionMismatch,  // value: the version read
    kBadNodeType,      // value: the node type read
    kBadLightType,     // value: the light kind read
    kBadData,          // what, index: which record is out of bounds or bad
};

struct SceneCheckResult {
    SceneCheckStatus status = SceneCheckStatus::kOk;
    int32_t value = 0;
    const char* what = "";
    int32_t index = -1;  // record number, -1 for none
};

// The header words of scene data of which available bytes may be read: the
// version first, then the header and the scene size against those bytes.
SceneCheckResult CheckSceneHeader(const uint8_t* data, size_t available);

// The scene data at data, whose base offsets count from base; only base to
// base + size may be read. The material records are read with their tables
// (ReadMaterialRecord, fatal on its own for a bad one, naming fileName).
SceneCheckResult CheckSceneData(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName);

// Every anim reference of the checked scene data against the scene's
// animation (null when it has none): a clip index inside the clip table
// whose clip type is one that the reference's anim type reads.
SceneCheckResult CheckSceneAnimRefs(const uint8_t* data, const AnimResource* anim);
// One anim reference; what names the problem, or null when it is sound.
const char* SceneAnimRefProblem(int clipIndex, int animType, const AnimResource* anim);

// The fatal error of a failed check of the scene named name:
// "SceneResource: version mismatch (%d != %d)", "SceneNode: invalid object
// type %d", "SceneLight: invalid light type %d" or "SceneResource: bad file
// %s (%s)".
[[noreturn]] void FailSceneCheck(const SceneCheckResult& result, const char* name);
