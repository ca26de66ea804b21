// The level scene quadtree on model nodes that note their drawing, with a
// visibility test of the test's own: when cells split, which cells take an
// item, what is never or always drawn, and that an item is drawn once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/os/Memory.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/SceneQuadtree.h"

namespace {

std::vector<std::string>& Drawn() {
    static std::vector<std::string> drawn;
    return drawn;
}

// A model node that notes its name when it is drawn.
class NotingModelNode : public SceneModelNode {
public:
    NotingModelNode(const char* name_, ModelInstance* instance) : SceneModelNode(name_, instance) {}
    void Render() override { Drawn().push_back(GetName()); }
};

// The model's sphere (centre 0, radius) and box (min, max) in its own frame.
struct ModelShape {
    float radius = 0.5f;
    Vector4 boxMin = Vector4(-0.5f, -0.5f, -0.5f, 0.0f);
    Vector4 boxMax = Vector4(0.5f, 0.5f, 0.5f, 0.0f);
    Vector4 sphereCentre = Vector4::Zero;
};

// Sees spheres that reach into x0 .. x1 (all of y and z).
struct XWindow {
    float x0 = -1e30f;
    float x1 = 1e30f;
};

bool SeesXWindow(const Vector4& centre, float radius, void* context) {
    const XWindow* window = static_cast<const XWindow*>(context);
    return centre.x + radius >= window->x0 && centre.x - radius <= window->x1;
}

class SceneQuadtreeTest : public testing::Test {
protected:
    void SetUp() override {
        ResourceManager::GetDatabase().Init(256);
        Drawn().clear();
        m_scene = SceneNode::Create("level");
        m_tree.SetVisibilityTest(SeesXWindow, &m_window);
    }
    void TearDown() override {
        m_tree.Clear();
        m_scene->Release();
        ResourceManager::GetDatabase().Clear();
    }

    // A model node under the scene at (x, y, z), scaled by scale.
    NotingModelNode* Add(const std::string& name, float x, float y, float z, const ModelShape& shape = ModelShape(),
                         float scale = 1.0f) {
        ScopedResourceId scope("shape.qzmod", kModelResourceType, kScopedResourceIdTransient);
        ModelResource* model = new ModelResource(scope.Get());
        model->bounds.center = shape.sphereCentre;
        model->bounds.radius = shape.radius;
        const Vector4* corners[2] = {&shape.boxMin, &shape.boxMax};
        float* points[2] = {model->pointE, model->pointF};
        for (int i = 0; i < 2; ++i) {
            points[i][0] = corners[i]->x;
            points[i][1] = corners[i]->y;
            points[i][2] = corners[i]->z;
        }
        NotingModelNode* node = new NotingModelNode(name.c_str(), new ModelInstance(model));
        model->Release();
        node->SetPosition(Vector4(x, y, z, 0.0f));
        if (scale != 1.0f) node->SetScale(Vector4(scale, scale, scale, 0.0f));
        m_scene->AddChild(node);
        node->Release();
        return node;
    }

    // count fillers of radius 0.5 evenly from x0 to x1 at y 0, z 0.
    void AddRow(int count, float x0, float x1) {
        for (int i = 0; i < count; ++i) {
            float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
            Add("filler" + std::to_string(i) + "@" + std::to_string(x0), x0 + t * (x1 - x0), 0.0f, 0.0f);
        }
    }

    // The names drawn by one Render, in order.
    std::vector<std::string> Render() {
        Drawn().clear();
        m_tree.Render();
        return Drawn();
    }

    // Whether leaf (a child index path from slab root 0) holds the node.
    bool LeafHolds(const QuadNode* cell, const SceneNode* node) {
        for (const SceneQuadtreeItem* item : cell->items)
            if (item->node == node) return true;
        return false;
    }

    SceneNode* m_scene = nullptr;
    SceneQuadtree m_tree;
    XWindow m_window;
};

}  // namespace

TEST_F(SceneQuadtreeTest, WithoutModelNodesTheTreeIsEmpty) {
    m_tree.Build(nullptr);
    EXPECT_EQ(m_tree.GetItemSet(), nullptr);
    SceneNode* plain = SceneNode::Create("plain");
    m_scene->AddChild(plain);
    plain->Release();
    m_tree.Build(m_scene);
    EXPECT_EQ(m_tree.GetItemSet(), nullptr);
    EXPECT_EQ(m_tree.GetRoot(0), nullptr);
    EXPECT_TRUE(Render().empty());
}

// The root of slab 0 spans the row (half width = half the row plus the
// radius); it splits with 16 candidates or more while half its larger half
// extent is above 4, the slab's smallest half size.
TEST_F(SceneQuadtreeTest, ACellSplitsWithSixteenCandidatesWhileLargeEnough) {
    struct Case {
        int count;
        float halfWidth;  // of the root
        bool splits;
    };
    const std::vector<Case> cases = {
        {15, 100.0f, false}, {16, 100.0f, true}, {40, 8.0f, false}, {40, 8.5f, true}, {16, 8.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " over " + std::to_string(c.halfWidth));
        m_scene->RemoveAllChildren();
        AddRow(c.count, -c.halfWidth + 0.5f, c.halfWidth - 0.5f);
        m_tree.Build(m_scene);
        const QuadNode* root = m_tree.GetRoot(0);
        ASSERT_NE(root, nullptr);
        EXPECT_FLOAT_EQ(root->halfExtents.x, c.halfWidth);
        EXPECT_EQ(root->children[0] != nullptr, c.splits);
        if (!c.splits) {
            EXPECT_EQ(root->items.Num(), c.count);
        }
        for (int slab = 1; slab < kSceneQuadtreeSlabCount; ++slab)
            EXPECT_EQ(QuadNode::GetNodeCount(m_tree.GetRoot(slab)), 1) << "slab " << slab << " holds nothing";
        EXPECT_TRUE(m_tree.GetAlwaysDrawn().IsEmpty());
        // Every item is drawn once whatever the cells.
        EXPECT_EQ(static_cast<int>(Render().size()), c.count);
    }
}

// An item is a cell's when its centre lies from the cell's lower bound less
// its radius (inclusive) to the upper bound plus its radius (exclusive).
TEST_F(SceneQuadtreeTest, LowerBoundsAreInclusiveAndUpperBoundsExclusive) {
    // Eight fillers on each side make the root split at x 0 into halves of
    // 32: child 0 and 1 end at x 0, child 2 and 3 begin there.
    AddRow(8, -63.5f, -40.0f);
    AddRow(8, 40.0f, 63.5f);
    NotingModelNode* atUpper = Add("at upper", 0.5f, 0.0f, 0.0f);
    NotingModelNode* atLower = Add("at lower", -0.5f, 0.0f, 0.0f);
    // The same place through a mirroring matrix: its box is as good.
    NotingModelNode* mirrored = Add("mirrored at lower", -0.5f, 0.0f, 0.0f);
    Matrix4 mirror;
    mirror.m[0] = -1.0f;
    mirror.m[12] = -0.5f;
    mirrored->SetLocalMatrix(mirror);
    // Along z: slab 0 runs from -5 to 5 and slab 1 from 5 to 45.
    NotingModelNode* farEdge = Add("z 5.5", -50.0f, 0.0f, 5.5f);
    NotingModelNode* nearEdge = Add("z -5.5", 50.0f, 0.0f, -5.5f);
    m_tree.Build(m_scene);
    const QuadNode* root = m_tree.GetRoot(0);
    ASSERT_NE(root->children[0], nullptr);
    ASSERT_EQ(root->centre.x, 0.0f);
    ASSERT_EQ(root->children[0]->halfExtents.x, 32.0f);
    const QuadNode* lowLeft = root->children[0];   // (-x, -y)
    const QuadNode* lowRight = root->children[2];  // (+x, -y)
    EXPECT_FALSE(LeafHolds(lowLeft, atUpper)) << "x 0.5 is child 0's upper bound plus the radius";
    EXPECT_TRUE(LeafHolds(lowRight, atUpper));
    EXPECT_TRUE(LeafHolds(lowRight, atLower)) << "x -0.5 is child 2's lower bound less the radius";
    EXPECT_TRUE(LeafHolds(lowLeft, atLower));
    EXPECT_TRUE(LeafHolds(lowRight, mirrored));
    EXPECT_TRUE(LeafHolds(lowLeft, mirrored));

    auto slabHolds = [&](int slab, const SceneNode* node) {
        const QuadNode* slabRoot = m_tree.GetRoot(slab);
        if (slabRoot->children[0] == nullptr) return LeafHolds(slabRoot, node);
        for (const QuadNode* child : slabRoot->children)
            if (LeafHolds(child, node)) return true;
        return false;
    };
    EXPECT_FALSE(slabHolds(0, farEdge));
    EXPECT_TRUE(slabHolds(1, farEdge));
    EXPECT_TRUE(slabHolds(0, nearEdge));
}

// A box 0.01 or thinner along an axis does not take part; any other box
// must meet the cell's sphere, which a box around the model's sphere does.
TEST_F(SceneQuadtreeTest, BoxesMustMeetTheCellUnlessFlat) {
    struct Case {
        const char* what;
        Vector4 boxMin, boxMax;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"box around the sphere", Vector4(-0.5f, -0.5f, -0.5f, 0), Vector4(0.5f, 0.5f, 0.5f, 0), true},
        {"box far off the sphere", Vector4(20, 20, 20, 0), Vector4(21, 21, 21, 0), false},
        {"flat box far off the sphere", Vector4(20, 20, 20, 0), Vector4(21, 21, 20.005f, 0), true},
        {"long box", Vector4(-0.5f, -0.5f, -0.5f, 0), Vector4(100, 0.5f, 0.5f, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_scene->RemoveAllChildren();
        ModelShape shape;
        shape.boxMin = c.boxMin;
        shape.boxMax = c.boxMax;
        NotingModelNode* node = Add("model", 3.0f, 1.0f, 0.0f, shape);
        m_tree.Build(m_scene);
        EXPECT_EQ(LeafHolds(m_tree.GetRoot(0), node), c.placed);
        EXPECT_EQ(m_tree.GetAlwaysDrawn().Num(), c.placed ? 0 : 1) << "what no cell takes is always drawn";
    }
}

// Radii below 2^-19 after scaling, and centres or radii that are not
// finite, are never drawn; nodes with a transform animation always are.
TEST_F(SceneQuadtreeTest, TinyOrBrokenModelsAreNeverDrawnAnimatedOnesAlways) {
    ModelShape tiny;
    tiny.radius = 1.0f / 1048576.0f;  // 2^-20
    ModelShape least;
    least.radius = kSceneQuadtreeMinRadius;
    ModelShape broken;
    broken.radius = std::numeric_limits<float>::quiet_NaN();
    ModelShape endless;
    endless.radius = std::numeric_limits<float>::infinity();
    ModelShape farOff;
    farOff.sphereCentre = Vector4(std::numeric_limits<float>::infinity(), 0, 0, 0);
    Add("tiny", 0, 0, 0, tiny);
    Add("scaled to tiny", 1, 0, 0, ModelShape(), 1e-6f);
    Add("least", 2, 0, 0, least);
    Add("nan radius", 3, 0, 0, broken);
    Add("endless", 4, 0, 0, endless);
    Add("far off", 5, 0, 0, farOff);
    Add("static", 6, 0, 0);
    NotingModelNode* animated = Add("animated", 500, 0, 0);
    animated->AddAnimBinding(1);
    m_tree.Build(m_scene);
    ASSERT_NE(m_tree.GetItemSet(), nullptr);
    EXPECT_EQ(m_tree.GetItemSet()->items.Num(), 3);
    EXPECT_EQ(Render(), (std::vector<std::string>{"least", "static", "animated"}));
    EXPECT_NEAR(m_tree.GetRoot(0)->halfExtents.x, 2.25f, 1e-5f) << "the animated node stays out of the bounds";

    m_window.x0 = 1000.0f;  // nothing in view
    m_window.x1 = 2000.0f;
    EXPECT_EQ(Render(), (std::vector<std::string>{"animated"}));
}

// An item that two leaves hold is drawn once when both are seen, once when
// one is, and not at all when neither is; the order is depth first.
TEST_F(SceneQuadtreeTest, AnItemOfTwoVisibleLeavesIsDrawnOnce) {
    AddRow(8, -63.5f, -40.0f);
    AddRow(8, 40.0f, 63.5f);
    NotingModelNode* across = Add("across", 0.0f, 0.0f, 0.0f);
    m_tree.Build(m_scene);
    const QuadNode* root = m_tree.GetRoot(0);
    ASSERT_TRUE(LeafHolds(root->children[0], across) && LeafHolds(root->children[2], across));
    EXPECT_EQ(m_tree.GetItemSet()->items[16].counter, 4) << "the four children hold it after the build";

    auto count = [](const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    };
    std::vector<std::string> all = Render();
    EXPECT_EQ(all.size(), 17u);
    EXPECT_EQ(count(all, "across"), 1);
    EXPECT_EQ(all[8], "across") << "found in child 0 after its eight fillers";
    EXPECT_EQ(count(Render(), "across"), 1) << "again the next frame";
    m_window.x0 = 10.0f;
    EXPECT_EQ(count(Render(), "across"), 1) << "with only the right half in view";
    m_window.x0 = 100.0f;
    m_window.x1 = 200.0f;
    EXPECT_TRUE(Render().empty());
}

// Crowds of models that all overlap every cell, however large, stop
// splitting at the depth limit; a radius that overflows the bounds too.
TEST_F(SceneQuadtreeTest, CrowdedOrHugeModelsCannotMakeTheBuildRunAway) {
    for (float radius : {5000.0f, 1e30f, 3e38f}) {
        SCOPED_TRACE(radius);
        m_scene->RemoveAllChildren();
        ModelShape huge;
        huge.radius = radius;
        huge.boxMin = Vector4::Zero;  // flat: placed by the sphere
        huge.boxMax = Vector4::Zero;
        for (int i = 0; i < 20; ++i) Add("huge" + std::to_string(i), static_cast<float>(i), 0.0f, 0.0f, huge);
        m_tree.Build(m_scene);
        for (int slab = 0; slab < kSceneQuadtreeSlabCount; ++slab)
            EXPECT_LE(QuadNode::GetDepth(m_tree.GetRoot(slab)), kSceneQuadtreeMaxDepth) << "slab " << slab;
        EXPECT_EQ(Render().size(), 20u);
    }
}

TEST_F(SceneQuadtreeTest, RenderAllocatesNothingAfterTheFirstFrame) {
    for (int i = 0; i < 200; ++i)
        Add("m" + std::to_string(i), static_cast<float>(i % 50), static_cast<float>(i / 50), 0);
    m_tree.Build(m_scene);
    Drawn().reserve(1000);
    m_tree.Render();
    uint64_t before = GetAllocationCallCount();
    m_tree.Render();
    m_window.x1 = 10.0f;
    m_tree.Render();
    EXPECT_EQ(GetAllocationCallCount(), before);
}
