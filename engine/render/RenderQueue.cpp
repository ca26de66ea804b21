/*
 * Collects draws under sort keys fixed when they are queued, then draws them in key order. The Add
 * calls pick a sort position, store any world matrices and pass through Append, which looks up the
 * binding and takes the references; Flush sorts, draws, releases and empties. Keys read the camera
 * from CurrentRenderSceneView, so the scene must already be current while draws are being queued.
 * Entries refer to matrices by index, which stays valid when the matrix array grows or the entries
 * are sorted.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderVariant.h"

namespace {

// trunc(value) limited to 0..kSortDepthMax; limited before the conversion,
// so a point far outside the range (or a degenerate projection) stays defined.
uint32_t ClampDepth(float value) {
    // Written as a negation so that NaN, which fails every comparison, also becomes 0 instead of
    // reaching the conversion.
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(kSortDepthMax)) return kSortDepthMax;
    return static_cast<uint32_t>(value);
}

}  // namespace

RenderQueue::~RenderQueue() {
    ReleaseEntries();
    entries.Clear();
    matrices.Clear();
}

void RenderQueue::Init(int mode) {
    ReleaseEntries();
    entries.Clear();
    matrices.Clear();
    sortMode = mode;
}

uint32_t RenderQueue::ComputeSortKey(const ShaderVariant* variant, const float position[3]) const {
    const uint32_t variantId = variant != nullptr ? static_cast<uint32_t>(variant->id) : 0;
    // Without a current scene the fraction stays 0, so every draw counts as lying at the near
    // distance.
    float fraction = 0.0f;
    if (const RenderSceneView* scene = CurrentRenderSceneView) {
        const float* camera = scene->cameraMatrix.m;
        // Dot product of the offset from the camera (position in m[12..14]) with its z axis
        // (m[8..10]); signZ turns it into a depth that can be compared with zNear and zFar.
        const float z = ((position[0] - camera[12]) * camera[8] + (position[1] - camera[13]) * camera[9] +
                         (position[2] - camera[14]) * camera[10]) *
                        scene->projection.signZ;
        fraction = (z - scene->projection.zNear) / (scene->projection.zFar - scene->projection.zNear);
    }
    const float depthScale = static_cast<float>(kSortDepthMax);
    // Ids are neither masked nor limited: large ones only change the order.
    switch (sortMode) {
        case kSortVariantFrontToBack:
            // The depth fills the low 24 bits and the id sits above it: id 3 halfway between near
            // and far gives depth 8388607 (0x7FFFFF) and key 0x037FFFFF.
            return (variantId << 24) | ClampDepth(fraction * depthScale);
        case kSortFrontToBack:
            // The 24-bit depth moves up by 6, leaving the low bits to ids below 64, which then
            // only break ties: id 3 at depth 0x7FFFFF gives 0x1FFFFFC3.
            return (ClampDepth(fraction * depthScale) << 6) | variantId;
        case kSortBackToFront:
            return (ClampDepth((1.0f - fraction) * depthScale) << 6) | variantId;
        default:
            return 0;
    }
}

void RenderQueue::Append(PrimitiveBatch* geometry, Material* material, const float position[3], int firstMatrix,
                         int matrixCount) {
    RenderQueueEntry entry;
    entry.geometry = geometry;
    entry.material = material;
    // Binding and key are settled now, so changing the material or the camera afterwards does not
    // move a draw that is already queued.
    entry.binding = material->GetBinding(geometry->declaration);
    entry.sortKey = ComputeSortKey(material->SelectVariant(entry.binding), position);
    entry.firstMatrix = firstMatrix;
    entry.matrixCount = matrixCount;
    entries.Append(entry);
    geometry->AddRef();
    material->AddRef();
}

void RenderQueue::Add(PrimitiveBatch* geometry, Material* material) {
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    Append(geometry, material, origin, -1, 0);
}

bool RenderQueue::EndsWith(const PrimitiveBatch* geometry, Material* material) {
    if (entries.IsEmpty()) return false;
    const RenderQueueEntry& last = entries[entries.Num() - 1];
    // Entries that carry matrices never match, because joined geometry has to share the identity
    // transform.
    if (last.geometry != geometry || last.material != material || last.firstMatrix != -1) return false;
    // The pass, the material's shader or the sort mode may have changed since.
    ShaderBinding* binding = material->GetBinding(geometry->declaration);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    return last.binding == binding && last.sortKey == ComputeSortKey(material->SelectVariant(binding), origin);
}

void RenderQueue::AddTransformed(PrimitiveBatch* geometry, Material* material, const Matrix4& world,
                                 const Vector4* sortPosition) {
    const float position[3] = {sortPosition != nullptr ? sortPosition->x : world.m[12],
                               sortPosition != nullptr ? sortPosition->y : world.m[13],
                               sortPosition != nullptr ? sortPosition->z : world.m[14]};
    const int first = matrices.Append(world);
    Append(geometry, material, position, first, 1);
}

void RenderQueue::AddSkinned(PrimitiveBatch* geometry, Material* material, const Matrix4* palette, int count,
                             const Vector4* sortPosition) {
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (sortPosition != nullptr) {
        position[0] = sortPosition->x;
        position[1] = sortPosition->y;
        position[2] = sortPosition->z;
    } else if (count > 0) {
        position[0] = palette[0].m[12];
        position[1] = palette[0].m[13];
        position[2] = palette[0].m[14];
    }
    // With no palette the draw is queued like one without a transform, though still keyed at
    // sortPosition if given.
    if (count <= 0) {
        Append(geometry, material, position, -1, 0);
        return;
    }
    const int first = matrices.Num();
    for (int i = 0; i < count; ++i) matrices.Append(palette[i]);
    Append(geometry, material, position, first, count);
}

void RenderQueue::Flush() {
    if (entries.IsEmpty()) return;
    // std::sort is not stable, so draws with equal keys may come out in either order; only
    // submission mode guarantees the order of queuing.
    if (sortMode != kSortSubmission && entries.Num() >= 2)
        std::sort(entries.begin(), entries.end(),
                  [](const RenderQueueEntry& a, const RenderQueueEntry& b) { return a.sortKey < b.sortKey; });
    RenderDevice* device = CurrentRenderDevice;
    for (int i = 0; i < entries.Num(); ++i) {
        const RenderQueueEntry& entry = entries[i];
        // Consecutive draws on the same matrices (also none) set them once.
        if (i == 0 || entry.firstMatrix != entries[i - 1].firstMatrix) {
            // Each transformed draw stores its own matrices, so in practice it is runs of entries
            // with index -1 that skip this and stay on the identity matrix.
            if (entry.matrixCount >= 1)
                device->SetWorldMatrices(&matrices[entry.firstMatrix], entry.matrixCount);
            else
                device->SetWorldMatrix(Matrix4::Identity);
        }
        entry.material->Apply(entry.binding);
        entry.geometry->Draw();
    }
    // The references must go before the arrays are emptied, as the entries hold plain pointers
    // that release nothing themselves.
    ReleaseEntries();
    entries.Empty();
    matrices.Empty();
}

// Leaves the entries in place with pointers they no longer own, so every caller has to empty the
// array straight afterwards or a second call would release them twice.
void RenderQueue::ReleaseEntries() {
    for (RenderQueueEntry& entry : entries) {
        entry.geometry->Release();
        entry.material->Release();
    }
}
