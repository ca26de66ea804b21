// Draw queues without a GL context: sort keys of every mode against a
// camera, where each form of queuing takes its key position and matrices
// from, and the references queued draws hold.

#include <gtest/gtest.h>

#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/StandardDeclarations.h"
#include "tests/engine/render/MaterialFixture.h"

namespace {

// A camera at (0, 0, 10) looking down -z: near 1, far 101, so a point at
// z = 9 - d is at depth d along the view.
class DrawQueueTest : public testing::Test {
protected:
    void SetUp() override {
        m_scene.cameraMatrix.m[14] = 10.0f;
        m_scene.projection.zNear = 1.0f;
        m_scene.projection.zFar = 101.0f;
        m_scene.projection.signZ = -1.0f;
        CurrentRenderSceneView = &m_scene;
        AcquireStandardDeclarations();
    }
    void TearDown() override {
        CurrentRenderSceneView = nullptr;
        ReleaseStandardDeclarations();
    }

    // The key of a variant id at a distance along the view.
    uint32_t KeyAt(RenderQueue& queue, int variantId, float distance) {
        ShaderVariant variant(nullptr, variantId);
        const float position[3] = {3.0f, -2.0f, 10.0f - distance};
        return queue.ComputeSortKey(variantId < 0 ? nullptr : &variant, position);
    }

    FakeGLPrograms m_gl;
    MaterialResources m_resources;
    RenderSceneView m_scene;
};

}  // namespace

TEST_F(DrawQueueTest, SortKeysPackVariantAndDepthPerMode) {
    const float mid = 1.0f + 100.0f * 0.5f;
    struct Case {
        int mode;
        int variant;  // -1: no variant
        float distance;
        uint32_t key;
    } const cases[] = {
        {0, 7, 50.0f, 0},
        {1, 3, 1.0f, 3u << 24},                  // at the near distance: depth 0
        {1, 3, 101.0f, (3u << 24) | 16777215u},  // at the far distance: the largest depth
        {1, 3, 500.0f, (3u << 24) | 16777215u},  // beyond it: clamped
        {1, 3, -20.0f, 3u << 24},                // behind the camera: clamped to 0
        {1, -1, mid, 8388607u},                  // no variant counts as id 0
        {1, 300, 1.0f, 300u << 24},              // large ids lose their high bits
        {2, 5, 1.0f, 5u},
        {2, 5, mid, (8388607u << 6) | 5u},
        {2, 5, 101.0f, (16777215u << 6) | 5u},
        {2, 5, -20.0f, 5u},
        {3, 5, 1.0f, (16777215u << 6) | 5u},  // near is last back to front
        {3, 5, 101.0f, 5u},
        {3, 5, -20.0f, (16777215u << 6) | 5u},
        {3, 70, 101.0f, 70u},  // ids from 64 on mix with the depth bits
    };
    RenderQueue queue;
    for (const Case& c : cases) {
        queue.Init(c.mode);
        EXPECT_EQ(KeyAt(queue, c.variant, c.distance), c.key)
            << "mode " << c.mode << ", variant " << c.variant << ", distance " << c.distance;
    }
    // The camera's own axes count, not the world's: turned to look down +x.
    m_scene.cameraMatrix = Matrix4(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
    queue.Init(2);
    const float ahead[3] = {-26.0f, 40.0f, 7.0f};  // 26 along -x: fraction 0.25
    EXPECT_EQ(queue.ComputeSortKey(nullptr, ahead), static_cast<uint32_t>(0.25f * 16777215.0f) << 6);
}

TEST_F(DrawQueueTest, QueuingKeysByVariantAndHoldsReferences) {
    ShaderResource* shader = MakeShader("queue.qzshader", {{0, 1, 0, 0}, {0, 1, 0, 1}}, {});
    Material* opaque = new Material(shader);  // receives shadows: the shadow variant
    Material* blended = Material::CreateForShader(shader, 1);
    PrimitiveBatch* batch = PrimitiveBatch::CreateColor(4, 0, kPrimitiveTriangles);
    const uint32_t normalId = static_cast<uint32_t>(shader->variants[0]->id);
    const uint32_t shadowId = static_cast<uint32_t>(shader->variants[1]->id);
    {
        RenderQueue queue;
        queue.Init(1);
        queue.Add(batch, opaque);
        Matrix4 world;
        world.m[12] = 1.0f;
        world.m[14] = 10.0f - 26.0f;  // translation at distance 26
        queue.AddTransformed(batch, blended, world, nullptr);
        const Vector4 sortAt(0.0f, 0.0f, 10.0f - 51.0f, 1.0f);
        queue.AddTransformed(batch, opaque, world, &sortAt);
        Matrix4 palette[3];
        palette[0].m[14] = 10.0f - 101.0f;
        palette[1].m[0] = 2.0f;
        queue.AddSkinned(batch, opaque, palette, 3, nullptr);
        queue.AddSkinned(batch, opaque, palette, 0, &sortAt);

        ASSERT_EQ(queue.entries.Num(), 5);
        ASSERT_EQ(queue.matrices.Num(), 5);
        const RenderQueueEntry* e = queue.entries.Data();
        // The untransformed draw is keyed at the world origin: distance 10.
        EXPECT_EQ(e[0].sortKey, (shadowId << 24) | static_cast<uint32_t>(0.09f * 16777215.0f));
        EXPECT_EQ(e[0].firstMatrix, -1);
        EXPECT_EQ(e[0].matrixCount, 0);
        EXPECT_EQ(e[0].binding, opaque->bindings[0]);
        EXPECT_EQ(e[1].sortKey, (normalId << 24) | static_cast<uint32_t>(0.25f * 16777215.0f));
        EXPECT_EQ(e[1].firstMatrix, 0);
        EXPECT_EQ(e[1].matrixCount, 1);
        EXPECT_EQ(e[1].binding, e[0].binding);  // one binding for the pair, shared by both materials
        EXPECT_EQ(e[2].sortKey, (shadowId << 24) | 8388607u);
        EXPECT_EQ(e[2].firstMatrix, 1);
        EXPECT_EQ(e[3].sortKey, (shadowId << 24) | 16777215u);
        EXPECT_EQ(e[3].firstMatrix, 2);
        EXPECT_EQ(e[3].matrixCount, 3);
        EXPECT_EQ(queue.matrices[3].m[0], 2.0f);
        EXPECT_EQ(e[4].firstMatrix, -1);
        EXPECT_EQ(e[4].matrixCount, 0);
        EXPECT_EQ(e[4].sortKey, (shadowId << 24) | 8388607u);

        // Each draw holds its own references, so the caller may let go.
        EXPECT_EQ(batch->refCount, 6);
        EXPECT_EQ(opaque->refCount, 5);
        EXPECT_EQ(blended->refCount, 2);
    }
    // A queue that goes unflushed gives them back.
    EXPECT_EQ(batch->refCount, 1);
    EXPECT_EQ(opaque->refCount, 1);
    EXPECT_EQ(blended->refCount, 1);
    batch->Release();
    blended->Release();
    opaque->Release();
    shader->Release();
}
