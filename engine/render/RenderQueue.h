#pragma once
// One draw queue of a render scene: draws are queued with the variant that
// will draw them and a 32-bit sort key, and flushed in key order.
//
// Sort modes: 0 submission order; 1 grouped by variant, each group front to
// back; 2 front to back, then by variant; 3 back to front, then by variant.
// Queuing takes a reference on the geometry and the material, released
// after the flush (or when the queue goes), so callers may drop theirs at
// once. The arrays keep their storage across flushes. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"

class Material;
class PrimitiveBatch;
class ShaderBinding;
class ShaderVariant;
struct Vector4;

constexpr int kSortSubmission = 0;
constexpr int kSortVariantFrontToBack = 1;
constexpr int kSortFrontToBack = 2;
constexpr int kSortBackToFront = 3;
// Largest depth of a key: the far distance.
constexpr uint32_t kSortDepthMax = 16777215;

struct RenderQueueEntry {
    PrimitiveBatch* geometry;  // holds a reference
    Material* material;        // holds a reference
    ShaderBinding* binding;    // the material's list holds its reference
    uint32_t sortKey;
    int firstMatrix;  // index into the queue's matrices; -1 without a transform
    int matrixCount;  // 0, 1 or the palette size
};

struct RenderQueue {
    RenderQueue() = default;
    // Releases the geometry and material of every entry still queued.
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // Empty, with the given sort mode.
    void Init(int mode);
    void SetSortMode(int mode) { sortMode = mode; }

    // A draw without a transform; keyed at the world origin.
    void Add(PrimitiveBatch* geometry, Material* material);
    // A draw with one world matrix; keyed at sortPosition, or at the
    // matrix's translation when it is null.
    void AddTransformed(PrimitiveBatch* geometry, Material* material, const Matrix4& world,
                        const Vector4* sortPosition);
    // A skinned draw with count matrices (none stored for a count of 0 or
    // less); keyed at sortPosition or the first matrix's translation.
    void AddSkinned(PrimitiveBatch* geometry, Material* material, const Matrix4* matrices, int count,
                    const Vector4* sortPosition);

    // True when the last entry draws geometry with material just as
    // Add(geometry, material) would queue it now (same binding and key, no
    // transform): geometry that grows may take in a draw that follows it.
    bool EndsWith(const PrimitiveBatch* geometry, Material* material);

    // The key of a draw by variant (null counts as id 0) at a world
    // position, seen from the current scene's camera: depth 0 at the near
    // distance, kSortDepthMax at the far one, clamped between.
    uint32_t ComputeSortKey(const ShaderVariant* variant, const float position[3]) const;

    // Sorts (unless mode 0), draws every entry through Material::Apply and
    // the geometry, then releases the entries' references and empties the queue.
    void Flush();

    DynArray<RenderQueueEntry> entries;
    DynArray<Matrix4> matrices;
    int sortMode = 0;

private:
    void Append(PrimitiveBatch* geometry, Material* material, const float position[3], int firstMatrix,
                int matrixCount);
    void ReleaseEntries();
};
