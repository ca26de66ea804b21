#pragma once
// Checks scene data before anything is built from it: the header, every
// record table, name, node type, parent index (and that no parent chain
// loops), the type data of every node kind, the material records, the
// skeletons' bones, the model offset table and the animation offset, against
// the bytes that may be read. The checks allocate nothing that outlives
// them and report the first problem instead of stopping, so that the loader
// decides how to fail (FailBadFile) and a fuzzer can feed any bytes.
// Embedded models and animation data are checked by their own readers.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"

class AnimResource;

// A failed check, given to FailBadFile with the class "SceneResource",
// ends in "SceneResource: version mismatch (%d != %d)", "SceneNode: invalid
// object type %d", "SceneLight: invalid light type %d" or "SceneResource:
// bad file %s (%s)" (with the record number when there is one).

// The header words of scene data of which available bytes may be read: the
// version first, then the header and the scene size against those bytes.
ReadResult CheckSceneHeader(const uint8_t* data, size_t available);

// The scene data at data, whose base offsets count from base; only base to
// base + size may be read. The material records are read with their tables
// (ReadMaterialRecord, fatal on its own for a bad one, naming fileName).
ReadResult CheckSceneData(const uint8_t* data, const uint8_t* base, size_t size, const char* fileName);

// Every anim reference of the checked scene data against the scene's
// animation (null when it has none): a clip index inside the clip table
// whose clip type is one that the reference's anim type reads.
ReadResult CheckSceneAnimRefs(const uint8_t* data, const AnimResource* anim);
// One anim reference; what names the problem, or null when it is sound.
const char* SceneAnimRefProblem(int clipIndex, int animType, const AnimResource* anim);
