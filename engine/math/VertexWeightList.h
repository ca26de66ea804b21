#pragma once
// Per-vertex bone influences of a skinned mesh, and the blended skinning
// matrices built from them.
//
// Stored image: a header of three little-endian u32 words (entries offset
// from the start of the image, entry count, an unread word), and at the
// offset the entries, 36 bytes each: four (u32 bone index, f32 weight) pairs,
// then an i32 pair count of 1 to 4.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"

struct VertexInfluence {
    uint32_t bone;
    float weight;
};

// One vertex: up to four influence pairs, count of them in use.
struct VertexWeights {
    VertexInfluence pairs[4];
    int32_t count;
};
static_assert(sizeof(VertexWeights) == 36, "one stored entry");

class VertexWeightList {
public:
    static constexpr int kMaxInfluences = 4;
    static constexpr size_t kHeaderSize = 12;
    static constexpr size_t kStoredEntrySize = 36;

    // For vertex == the entry count: a new entry with just this pair;
    // otherwise the pair is added to entry vertex. False, and nothing
    // changes, for a vertex beyond the count or a fifth pair.
    bool AddInfluence(int vertex, uint32_t bone, float weight);

    // A new list read from the header at headerOffset of an image of
    // imageSize bytes; the caller deletes it. The header, the entries, every
    // pair count (1 to 4) and, when boneCount is not negative, every bone
    // index (below boneCount) are checked; a bad image is a fatal error
    // naming the class and fileName.
    static VertexWeightList* FromImage(const uint8_t* image, size_t imageSize, size_t headerOffset, int boneCount,
                                       const char* fileName);

    // A new list with this one's capacity and copies of its entries.
    VertexWeightList* Clone() const;

    // One blended matrix per entry, in entry order, appended to out after
    // emptying it (its storage grows to exactly the entry count when
    // smaller). An entry with one pair takes its bone's matrix unchanged;
    // otherwise the weighted sum of the bones' matrices, row 3 (0, 0, 0, 1),
    // weights as stored. A bone index outside the palette is a fatal error.
    void BuildMatrices(DynArray<Matrix4>& out, const DynArray<Matrix4>& palette) const;

    DynArray<VertexWeights> entries;
};
