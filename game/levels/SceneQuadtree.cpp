/*
 * Sorts the models under a scene node into four depth slabs, each split in x and y into a tree of
 * cells, so that drawing can skip whole cells out of view. SceneQuadtree::Build measures the
 * models, lets QuadNode::Build hand them to the leaves they touch, and lists those no leaf took to
 * be drawn regardless. Render gathers the visible leaves' models once each, adds that list and
 * draws. The item counter has two uses in turn: leaves holding the item, then a mark for already
 * gathered. Models are placed where they stood at Build, and their nodes must outlive the tree's
 * use of them.
 */
#include "game/levels/SceneQuadtree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/anim/AnimBinding.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"

namespace {

struct Slab {
    float centreZ;
    float halfDepth;
    float smallestHalfSize;
};

// The slabs meet without a gap: z from -5 to 5, 5 to 45, 45 to 205 and 205 to 845. Farther ones
// stop splitting at larger cells. A model near a border can land in two: at z 4 with radius 3 it
// passes the z test of the first (-8 to 8) and of the second (2 to 48).
constexpr Slab kSlabs[kSceneQuadtreeSlabCount] = {
    {0.0f, 5.0f, 4.0f},
    {25.0f, 20.0f, 16.0f},
    {125.0f, 80.0f, 96.0f},
    {525.0f, 320.0f, 384.0f},
};

// A box this thin along some axis is placed by its sphere alone.
constexpr float kFlatBox = 0.01f;
constexpr uint32_t kTransformAnim = 1;

bool IsAnimated(const SceneNode* node) { return node->FindAnimBinding(kTransformAnim) != nullptr; }

float Length3(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

bool IsFinite(const Vector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

QuadNode* NewCell(const Vector4& centre, const Vector4& halfExtents, int depth) {
    QuadNode* cell = new QuadNode();
    cell->centre = centre;
    cell->halfExtents = halfExtents;
    cell->radius = Length3(halfExtents);
    cell->depth = depth;
    return cell;
}

// lo <= value < hi, with the bounds grown by r.
bool WithinGrown(float value, float centre, float half, float r) {
    return centre - half - r <= value && value < centre + half + r;
}

bool DefaultVisibility(const Vector4& centre, float radius, void*) {
    return CurrentRenderScene != nullptr && CurrentRenderScene->IsSphereVisible(centre, radius);
}

float Determinant3(const Matrix4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

}  // namespace

// Each cell tests the whole item set anew, not its parent's candidates: first the item's sphere
// against the cell's box, then the model's oriented box against the cell's sphere. Only leaves
// store items; a split cell keeps none but still returns its own candidate count. Items are stored
// by address, so the set must not grow once cells are built.
int QuadNode::Build(QuadNode* node, SceneQuadtreeItemSet& set, float smallestHalfSize) {
    DynArray<SceneQuadtreeItem*> candidates;
    for (int i = 0; i < set.items.Num(); ++i) {
        SceneQuadtreeItem& item = set.items[i];
        if (IsAnimated(item.node)) continue;
        const float r = item.radius;
        if (!WithinGrown(item.centre.x, node->centre.x, node->halfExtents.x, r) ||
            !WithinGrown(item.centre.y, node->centre.y, node->halfExtents.y, r) ||
            !WithinGrown(item.centre.z, node->centre.z, node->halfExtents.z, r))
            continue;
        const Frustum& box = set.boxes[i];
        // An invalid box, as flat models have, skips this test and leaves the decision to the
        // sphere.
        if (box.valid != 0 && !box.IntersectsSphere(node->centre, node->radius)) continue;
        candidates.Append(&item);
    }

    // Only the longer side decides. With half extents 100 by 20 and a smallest size of 4, cells
    // split at 100, 50, 25 and 12.5, since half of 12.5 is 6.25, and stop at 6.25, whose half is
    // 3.125, provided the item count and the depth limit allow that many steps.
    const float larger = std::max(node->halfExtents.x, node->halfExtents.y);
    if (candidates.Num() >= kSceneQuadtreeSplitCount && 0.5f * larger > smallestHalfSize &&
        node->depth < kSceneQuadtreeMaxDepth) {
        const float hx = node->halfExtents.x / 2.0f;
        const float hy = node->halfExtents.y / 2.0f;
        const Vector4 half(hx, hy, node->halfExtents.z, 0.0f);
        const float x = node->centre.x;
        const float y = node->centre.y;
        const float z = node->centre.z;
        node->children[0] = NewCell(Vector4(x - hx, y - hy, z, 0.0f), half, node->depth + 1);
        node->children[1] = NewCell(Vector4(x - hx, y + hy, z, 0.0f), half, node->depth + 1);
        node->children[2] = NewCell(Vector4(x + hx, y - hy, z, 0.0f), half, node->depth + 1);
        node->children[3] = NewCell(Vector4(x + hx, y + hy, z, 0.0f), half, node->depth + 1);
        for (QuadNode* child : node->children) Build(child, set, smallestHalfSize);
        return candidates.Num();
    }

    node->items.Reserve(candidates.Num());
    for (SceneQuadtreeItem* item : candidates) {
        node->items.Append(item);
        // One count per leaf: an item lying over three leaves ends at 3.
        ++item->counter;
    }
    return candidates.Num();
}

// A hidden cell ends the walk for everything beneath it. The counters must be 0 before a frame's
// first call; an item reaching over several cells is then appended by the first visible one and
// skipped by the rest.
void QuadNode::CollectVisible(QuadNode* node, DynArray<SceneNode*>& out, SceneQuadtreeVisibility visible,
                              void* context) {
    if (!visible(node->centre, node->radius, context)) return;
    for (QuadNode* child : node->children)
        if (child != nullptr) CollectVisible(child, out, visible, context);
    for (SceneQuadtreeItem* item : node->items) {
        if (item->counter != 0) continue;
        out.Append(item->node);
        item->counter = 1;
    }
}

// Works from the bottom up and leaves deleting the node itself to the caller.
void QuadNode::Clear(QuadNode* node) {
    for (QuadNode*& child : node->children) {
        if (child == nullptr) continue;
        Clear(child);
        delete child;
        child = nullptr;
    }
    for (SceneQuadtreeItem* item : node->items) --item->counter;
    node->items.Clear();
}

int QuadNode::GetMaxItems(const QuadNode* node) {
    int most = node->items.Num();
    for (const QuadNode* child : node->children)
        if (child != nullptr) most = std::max(most, GetMaxItems(child));
    return most;
}

// A root without children has depth 1, a root split once 2.
int QuadNode::GetDepth(const QuadNode* node) {
    int deepest = 0;
    for (const QuadNode* child : node->children)
        if (child != nullptr) deepest = std::max(deepest, GetDepth(child));
    return 1 + deepest;
}

// Split cells count too, so a root split once gives 5.
int QuadNode::GetNodeCount(const QuadNode* node) {
    int count = 1;
    for (const QuadNode* child : node->children)
        if (child != nullptr) count += GetNodeCount(child);
    return count;
}

SceneQuadtree::~SceneQuadtree() {
    Clear();
    m_alwaysDrawn.Clear();
    m_drawList.Clear();
}

void SceneQuadtree::SetVisibilityTest(SceneQuadtreeVisibility test, void* context) {
    m_visible = test;
    m_visibleContext = context;
}

// The cells go first because clearing a leaf writes to its items, which live in the item set.
void SceneQuadtree::Clear() {
    for (QuadNode*& root : m_roots) {
        if (root == nullptr) continue;
        QuadNode::Clear(root);
        delete root;
        root = nullptr;
    }
    delete m_itemSet;
    m_itemSet = nullptr;
    m_alwaysDrawn.Empty();
}

void SceneQuadtree::Build(SceneNode* root) {
    Clear();
    if (root == nullptr) return;
    DynArray<SceneNode*> models;
    root->CollectModelNodes(models);
    if (models.IsEmpty()) return;

    SceneQuadtreeItemSet* set = new SceneQuadtreeItemSet();
    m_itemSet = set;
    set->items.Reserve(models.Num());
    set->boxes.Reserve(models.Num());
    Vector4 boundsMin(FLT_MAX, FLT_MAX, FLT_MAX, 0.0f);
    Vector4 boundsMax(-FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f);
    for (SceneNode* node : models) {
        const ModelResource* model = static_cast<SceneModelNode*>(node)->GetModelInstance()->model;
        const Vector4& c = model->bounds.center;
        const Matrix4& m = node->GetUpdatedWorldMatrix();
        Vector4 centre(m.m[0] * c.x + m.m[4] * c.y + m.m[8] * c.z + m.m[12],
                       m.m[1] * c.x + m.m[5] * c.y + m.m[9] * c.z + m.m[13],
                       m.m[2] * c.x + m.m[6] * c.y + m.m[10] * c.z + m.m[14], 0.0f);
        Vector4 scale;
        Matrix4::GetScale(scale, m);
        // The largest axis scale keeps the sphere around the whole model under uneven scaling:
        // radius 2 with scale (1, 3, 1) becomes 6.
        float radius = model->bounds.radius * std::max(scale.x, std::max(scale.y, scale.z));
        // Too small to see, or not a place at all: a model scaled to nothing
        // or by a broken matrix could otherwise spread over every cell.
        if (!(radius >= kSceneQuadtreeMinRadius) || !std::isfinite(radius) || !IsFinite(centre)) continue;

        SceneQuadtreeItem item;
        item.worldMatrix = m;
        item.node = node;
        item.centre = centre;
        item.radius = radius;
        item.boxMin = Vector4(model->pointE[0], model->pointE[1], model->pointE[2], 0.0f);
        item.boxMax = Vector4(model->pointF[0], model->pointF[1], model->pointF[2], 0.0f);
        item.counter = 0;
        set->items.Append(item);

        Frustum box;
        box.Invalidate();
        if (item.boxMax.x - item.boxMin.x > kFlatBox && item.boxMax.y - item.boxMin.y > kFlatBox &&
            item.boxMax.z - item.boxMin.z > kFlatBox) {
            // Outward normals, so that the test rejects cells beyond a face:
            // a box's corners wind the other way from a camera's, and a
            // mirroring matrix turns them once more.
            float sign = Determinant3(m) < 0.0f ? 1.0f : -1.0f;
            box.SetFromBox(m, item.boxMin.x, item.boxMax.x, item.boxMin.y, item.boxMax.y, item.boxMin.z, item.boxMax.z,
                           sign);
        }
        // Appended for each item kept, valid or not, so that boxes[i] belongs to items[i].
        set->boxes.Append(box);

        // Animated nodes get no cell, so they must not stretch the area the cells cover.
        if (!IsAnimated(node)) {
            boundsMin = Vector4(std::min(boundsMin.x, centre.x - radius), std::min(boundsMin.y, centre.y - radius),
                                std::min(boundsMin.z, centre.z - radius), 0.0f);
            boundsMax = Vector4(std::max(boundsMax.x, centre.x + radius), std::max(boundsMax.y, centre.y + radius),
                                std::max(boundsMax.z, centre.z + radius), 0.0f);
        }
    }
    set->boundsMin = boundsMin;
    set->boundsMax = boundsMax;
    set->centre = Vector4((boundsMin.x + boundsMax.x) / 2.0f, (boundsMin.y + boundsMax.y) / 2.0f,
                          (boundsMin.z + boundsMax.z) / 2.0f, 0.0f);
    set->halfExtents = Vector4((boundsMax.x - boundsMin.x) / 2.0f, (boundsMax.y - boundsMin.y) / 2.0f,
                               (boundsMax.z - boundsMin.z) / 2.0f, 0.0f);

    for (int slab = 0; slab < kSceneQuadtreeSlabCount; ++slab) {
        const Slab& s = kSlabs[slab];
        // The four roots share the x and y bounds of the static models, while the depth comes from
        // the slab.
        m_roots[slab] = NewCell(Vector4(set->centre.x, set->centre.y, s.centreZ, 0.0f),
                                Vector4(set->halfExtents.x, set->halfExtents.y, s.halfDepth, 0.0f), 1);
        QuadNode::Build(m_roots[slab], *set, s.smallestHalfSize);
    }
    set->boxes.Clear();

    // Counter 0 means animated or taken by no leaf, such as a static model at z 900 with radius
    // 10, beyond 845 + 10. It has to be read here, before Render reuses the counters.
    for (SceneQuadtreeItem& item : set->items)
        if (item.counter == 0) m_alwaysDrawn.Append(item.node);
}

void SceneQuadtree::Render() {
    if (m_itemSet == nullptr) return;
    SceneQuadtreeVisibility visible = m_visible != nullptr ? m_visible : DefaultVisibility;
    // The default test needs a current scene; a test set by the caller works without one.
    if (m_visible == nullptr && CurrentRenderScene == nullptr) return;
    // Turns the counters from leaf counts into this call's marks.
    for (SceneQuadtreeItem& item : m_itemSet->items) item.counter = 0;
    m_drawList.Empty();
    for (QuadNode* root : m_roots) QuadNode::CollectVisible(root, m_drawList, visible, m_visibleContext);
    for (SceneNode* node : m_alwaysDrawn) m_drawList.Append(node);
    for (SceneNode* node : m_drawList) node->Render();
}
