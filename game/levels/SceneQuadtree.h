#pragma once
// The culling tree of a level scene: built once when the level is set up,
// it hands the renderer, each frame, only the model nodes whose cells the
// view can see. The scene is cut into four depth slabs along z, each with a
// quadtree over x and y of its own smallest cell size, so that near scenery
// is culled in fine cells and far scenery in coarse ones:
//
//   slab  centre z  half depth  smallest half size
//   0        0         5          4
//   1       25        20         16
//   2      125        80         96
//   3      525       320        384
//
// Positions are taken at build time: static model nodes must not move
// afterwards. Nodes with a transform animation, and static ones that no cell
// took, are drawn every frame. The tree holds no references on the nodes
// and touches them only in Build and Render, so it may outlive the scene
// once it is no longer rendered. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Frustum.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

class SceneNode;

constexpr int kSceneQuadtreeSlabCount = 4;
// A cell splits only with this many candidates or more.
constexpr int kSceneQuadtreeSplitCount = 16;
// Models whose scaled bounding radius is below this (2^-19) are never drawn.
constexpr float kSceneQuadtreeMinRadius = 1.0f / 524288.0f;
// Cells at this depth (the root is 1) never split, however huge or crowded
// their models are, so a slab has at most 4^8 leaves: 8 halvings still take
// a root of 2,048 units half width (a level 4,096 units long) down to the
// smallest cells of slab 0; longer levels keep coarser cells.
constexpr int kSceneQuadtreeMaxDepth = 9;

// Whether a sphere (world space) can be seen; context is the test's own.
using SceneQuadtreeVisibility = bool (*)(const Vector4& centre, float radius, void* context);

struct SceneQuadtreeItem {
    Matrix4 worldMatrix;  // the node's at build time
    SceneNode* node;      // no reference held
    Vector4 centre;       // bounding sphere centre, world space, w 0
    float radius;         // the model's radius times the matrix's largest axis scale
    Vector4 boxMin;       // the model's bounding box, the model's own frame
    Vector4 boxMax;
    // After the build, the leaves that hold the item; while drawing, 1 once
    // it has been collected this frame.
    int32_t counter;
};

struct SceneQuadtreeItemSet {
    // Sized for every model node before the first is added, so that the
    // cells' pointers into it stay valid.
    DynArray<SceneQuadtreeItem> items;
    // Around the bounding spheres of the items without a transform animation.
    Vector4 boundsMin;
    Vector4 boundsMax;
    Vector4 centre;
    Vector4 halfExtents;
    // During the build only: each item's box placed by its world matrix, or
    // not valid for a box 0.01 or thinner along some axis.
    DynArray<Frustum> boxes;
};

class QuadNode {
public:
    // Takes the set's items that overlap the node (the sphere within the
    // cell grown by the radius on every axis, lower bounds inclusive, upper
    // exclusive, and the box, when it has one, meeting the cell's sphere);
    // with 16 or more of them and 0.5 x its larger half extent above
    // smallestHalfSize (and above the depth limit) it splits into four
    // children, each testing the whole set again; otherwise it keeps them.
    // Returns the number of items that overlapped it.
    static int Build(QuadNode* node, SceneQuadtreeItemSet& set, float smallestHalfSize);
    // Appends the items of every cell the test sees, depth first, each item
    // once per frame (counter 0 to 1).
    static void CollectVisible(QuadNode* node, DynArray<SceneNode*>& out, SceneQuadtreeVisibility visible,
                               void* context);
    // Deletes the children, drops the node's items (their counters down by one each).
    static void Clear(QuadNode* node);
    // Over the subtree: the most items one node holds, the depth (a leaf is
    // 1) and the number of nodes.
    static int GetMaxItems(const QuadNode* node);
    static int GetDepth(const QuadNode* node);
    static int GetNodeCount(const QuadNode* node);

    Vector4 centre;
    Vector4 halfExtents;  // x and y halve from parent to child; z is the slab's
    float radius = 0.0f;  // through the cell's corners
    int32_t depth = 1;
    // All null (a leaf) or all set: (-x, -y), (-x, +y), (+x, -y), (+x, +y).
    QuadNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    DynArray<SceneQuadtreeItem*> items;  // leaves only
};

class SceneQuadtree {
public:
    // Empty: draws nothing.
    SceneQuadtree() = default;
    // Clear, then frees the draw lists.
    ~SceneQuadtree();
    SceneQuadtree(const SceneQuadtree&) = delete;
    SceneQuadtree& operator=(const SceneQuadtree&) = delete;

    // Clears the tree and builds it over the model nodes of root's subtree
    // (root included), with their world matrices brought up to date. A node
    // whose scaled radius is below 2^-19, or whose centre or radius is not
    // finite, is left out. Null or a subtree without model nodes leaves it
    // empty.
    void Build(SceneNode* root);
    // Calls Render on each model node of a visible cell, each once, then on
    // each always-drawn node, into the current render scene. Allocates
    // nothing once the draw list has grown to the scene's size.
    void Render();
    // Deletes the cells and the items; keeps the lists' storage.
    void Clear();
    // Null: the current render scene decides (nothing is drawn without one).
    void SetVisibilityTest(SceneQuadtreeVisibility test, void* context);

    // Null while empty.
    const SceneQuadtreeItemSet* GetItemSet() const { return m_itemSet; }
    // Slab 0 to 3; null while empty.
    const QuadNode* GetRoot(int slab) const { return m_roots[slab]; }
    const DynArray<SceneNode*>& GetAlwaysDrawn() const { return m_alwaysDrawn; }

private:
    SceneQuadtreeItemSet* m_itemSet = nullptr;  // owned
    QuadNode* m_roots[kSceneQuadtreeSlabCount] = {nullptr, nullptr, nullptr, nullptr};
    DynArray<SceneNode*> m_alwaysDrawn;  // no references held
    DynArray<SceneNode*> m_drawList;     // this frame's, kept between frames
    SceneQuadtreeVisibility m_visible = nullptr;
    void* m_visibleContext = nullptr;
};
