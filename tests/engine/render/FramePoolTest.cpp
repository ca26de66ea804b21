// The frame pool ring and the primitive batches carved from it or made on
// the heap. Drawing is tested against GL in tests/engine/render/gl.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/MemPool.h"
#include "engine/math/Matrix4.h"
#include "engine/platform/os/Log.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"
#include "tests/support/ChildProcess.h"

namespace {

// As integers, addresses can be checked for alignment with % and ordered with >= even when they
// belong to separate objects, which the language does not define for raw pointers.
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Every batch a test makes has to be released inside the test body. TearDown gives back the
// fixture's own declaration references first and only then expects the global list to be empty, so
// one forgotten Release shows up there.
class BatchTest : public testing::Test {
protected:
    void SetUp() override { AcquireStandardDeclarations(); }
    void TearDown() override {
        // Also covers a test that stopped at a failed ASSERT before clearing the pool itself, so
        // the next test starts without one.
        SetRenderFramePool(nullptr);
        ReleaseStandardDeclarations();
        EXPECT_TRUE(VertexDeclarationList.IsEmpty()) << "a batch kept a declaration reference";
    }
};

// Buffers without GL objects, for reference counting only.
struct FakeVertices : VertexBuffer {
    // Takes its own declaration reference, so the standard declarations must already be acquired;
    // BatchTest's SetUp does that. The list check in TearDown counts on the reference going back
    // when the buffer dies.
    explicit FakeVertices(int count) {
        declaration = PositionNormalUvDeclaration;
        declaration->AddRef();
        vertexCount = count;
    }
};
struct FakeIndices : IndexBuffer {};

}  // namespace

TEST(RenderFramePoolTest, RingResetsAndAdvances) {
    // Two pools of 1024 bytes each; the bounds checks further down rely on that size.
    RenderFramePool* set = RenderFramePool::Create(1024, 2);
    ASSERT_EQ(set->pools.Num(), 2);
    EXPECT_EQ(set->currentIndex, 0);
    void* first = set->Allocate(100, 16);
    EXPECT_TRUE(set->Owns(first));
    EXPECT_EQ(set->pools[0]->Used(), 100u);
    set->Advance();
    EXPECT_EQ(set->currentIndex, 1);
    void* second = set->Allocate(8, 16);
    EXPECT_EQ(Address(second), Address(set->pools[1]->Base())) << "the next frame carves its own pool";
    EXPECT_EQ(set->pools[0]->Used(), 100u) << "the previous frame's data stays intact";
    set->Advance();
    EXPECT_EQ(set->currentIndex, 0) << "after the last pool comes the first";
    // Only the pool at currentIndex is emptied: pool 0 drops from 100 bytes to 0 while pool 1
    // keeps its 8.
    set->ResetCurrent();
    EXPECT_EQ(set->pools[0]->Used(), 0u);
    EXPECT_EQ(set->pools[1]->Used(), 8u);
    EXPECT_EQ(set->Allocate(4, 16), first) << "a reset pool hands out its memory again";

    int local = 0;
    EXPECT_FALSE(set->Owns(&local));
    EXPECT_FALSE(set->Owns(set->pools[1]->Base() + 1024)) << "one past the end is outside";
    EXPECT_TRUE(set->Owns(set->pools[1]->Base() + 1023));
    set->Destroy();
    // Destroy empties the pool list but leaves the set object itself, which is still deleted
    // separately.
    EXPECT_TRUE(set->pools.IsEmpty());
    delete set;

    // Without Create there is a single pool of 256 * 1024 bytes.
    RenderFramePool defaults;
    ASSERT_EQ(defaults.pools.Num(), 1);
    EXPECT_EQ(defaults.pools[0]->Capacity(), 262144u);
}

// The two requests add up to 257 bytes, one more than the pool's 256, so the second fails even
// before any rounding to 16. Running out ends the process, hence the child; its log goes to stdout
// so that the parent can look for the message.
TEST(RenderFramePoolTest, RunningOutIsFatal) {
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        RenderFramePool* set = RenderFramePool::Create(256, 2);
        set->Allocate(200, 16);
        set->Allocate(57, 16);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("MemPool: out of space!"), std::string::npos) << r.out;
}

TEST_F(BatchTest, PoolBatchesHoldTheirWholeObjectAndFreeNothing) {
    RenderFramePool* set = RenderFramePool::Create(65536, 2);
    SetRenderFramePool(set);
    // A baseline rather than a fixed number, because the fixture holds references of its own.
    int declarationRefs = PositionColorDeclaration->refCount;
    PrimitiveBatch* batch = PrimitiveBatch::CreateColor(4, 6, kPrimitiveIndexedTriangles);
    EXPECT_EQ(batch->keep, 1u);
    EXPECT_EQ(batch->kind, kBatchColor);
    EXPECT_EQ(batch->declaration, PositionColorDeclaration);
    EXPECT_EQ(PositionColorDeclaration->refCount, declarationRefs + 1);
    EXPECT_TRUE(set->Owns(batch));
    EXPECT_TRUE(set->Owns(batch->indexData));
    EXPECT_TRUE(set->Owns(batch->vertices));
    // The object, its indices and its vertices must not overlap, and each
    // starts on a 16-byte boundary.
    EXPECT_EQ(Address(batch) % 16, 0u);
    EXPECT_EQ(Address(batch->indexData) % 16, 0u);
    EXPECT_EQ(Address(batch->vertices) % 16, 0u);
    // Measured with sizeof(ColorBatch), not the base class: the pool has to reserve room for the
    // whole derived object, or the indices would land on its last fields.
    EXPECT_GE(Address(batch->indexData), Address(batch) + sizeof(ColorBatch));
    EXPECT_GE(Address(batch->vertices), Address(batch->indexData) + 6 * sizeof(uint16_t));
    // The distance from the object to its vertices plus four vertices of 16 bytes is the least the
    // pool can have handed out.
    EXPECT_GE(set->pools[0]->Used(), Address(batch->vertices) - Address(batch) + 4 * 16);

    const float points[6] = {1, 2, 3, 4, 5, 6};
    // The points are copied into pool memory, three floats to a point, so points[1] is (4, 5, 6).
    batch->SetPoints(points, 2);
    EXPECT_TRUE(set->Owns(batch->points));
    EXPECT_EQ(batch->points[1].x, 4.0f);
    EXPECT_EQ(batch->points[1].z, 6.0f);

    uint32_t used = set->pools[0]->Used();
    void* where = batch;
    // With keep at 1, Release runs the destructor, which drops the declaration reference, but does
    // not hand the memory back; Used stays as it was.
    batch->Release();
    EXPECT_EQ(PositionColorDeclaration->refCount, declarationRefs) << "the destructor ran";
    EXPECT_EQ(set->pools[0]->Used(), used) << "pool memory only comes back with a reset";

    // Allowed only because the first batch is already released: the next one is built at the very
    // same address.
    set->ResetCurrent();
    PrimitiveBatch* again = PrimitiveBatch::CreateTextured(1, 0, kPrimitiveTriangles);
    EXPECT_EQ(static_cast<void*>(again), where);
    EXPECT_EQ(again->indexData, nullptr) << "no index array without an index capacity";
    EXPECT_EQ(again->VertexStride(), 24);
    again->Release();
    // The global pointer is cleared before the set is deleted, so it never points at a destroyed
    // pool.
    SetRenderFramePool(nullptr);
    delete set;
}

// With no frame pool set, the same factories allocate from the heap and leave keep at 0, which
// makes Release free the memory. Strides add up from 12 bytes of position: 4 of colour give 16,
// another 8 of texture coordinates 24, and position, normal and texture coordinates together 32.
TEST_F(BatchTest, HeapBatchesWithoutAPool) {
    struct Case {
        PrimitiveBatch* (*create)(int, int, int);
        int kind;
        int stride;
        VertexDeclaration* const* declaration;
    } cases[] = {
        {&PrimitiveBatch::CreateColor, kBatchColor, 16, &PositionColorDeclaration},
        {&PrimitiveBatch::CreateTextured, kBatchTextured, 24, &PositionColorUvDeclaration},
        {&PrimitiveBatch::CreateLit, kBatchLit, 32, &PositionNormalUvDeclaration},
    };
    for (const Case& c : cases) {
        PrimitiveBatch* batch = c.create(8, 12, kPrimitiveTriangleStrip);
        EXPECT_EQ(batch->keep, 0u);
        EXPECT_EQ(batch->kind, c.kind);
        EXPECT_EQ(batch->VertexStride(), c.stride);
        EXPECT_EQ(batch->declaration, *c.declaration);
        EXPECT_EQ(batch->primitiveType, kPrimitiveTriangleStrip);
        EXPECT_EQ(batch->vertexCapacity, 8);
        EXPECT_EQ(batch->indexCapacity, 12);
        EXPECT_EQ(batch->vertexCount + batch->indexCount + batch->pointCount, 0);
        const float points[3] = {1, 2, 3};
        // Gives the batch an extra block to own, so that Release has to deal with the points as
        // well as the object.
        batch->SetPoints(points, 1);
        batch->Release();  // the sanitizer build reports what is not freed
    }
}

TEST_F(BatchTest, IndicesAppendWithAnOffset) {
    // The capacity of 9 is filled exactly by the three appends of 3.
    PrimitiveBatch* batch = PrimitiveBatch::CreateColor(4, 9, kPrimitiveIndexedTriangles);
    const uint16_t tri[3] = {0, 1, 2};
    batch->AppendIndicesOffset(tri, 3, 100);
    batch->AppendIndices(tri, 3);
    // Indices are 16 bits wide, so the sum wraps: 65535 + 2 becomes 1, while 0 and 1 become 2 and
    // 3.
    const uint16_t high[3] = {65535, 0, 1};
    batch->AppendIndicesOffset(high, 3, 2);
    ASSERT_EQ(batch->indexCount, 9);
    const uint16_t expected[9] = {100, 101, 102, 0, 1, 2, 1, 2, 3};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(batch->indexData[i], expected[i]) << i;
    // Set by hand so that all three counts are above zero when Reset has to clear them.
    batch->vertexCount = 4;
    const float points[3] = {1, 2, 3};
    batch->SetPoints(points, 1);
    batch->Reset();
    EXPECT_EQ(batch->indexCount + batch->vertexCount + batch->pointCount, 0);
    batch->Release();
}

TEST_F(BatchTest, LitVerticesAreTransformed) {
    PrimitiveBatch* batch = PrimitiveBatch::CreateLit(2, 0, kPrimitiveTriangles);
    // A quarter turn about z, then a move by (10, 20, 30).
    Matrix4 m;
    // Elements 12 to 14 hold the translation. The point (1, 2, 3) turns to (-2, 1, 3) and moves to
    // (8, 21, 33). The normal (2, 0, 0) turns to (0, 2, 0): it is neither moved nor brought to
    // unit length. Texture coordinates pass through.
    m.m[0] = 0;
    m.m[1] = 1;
    m.m[4] = -1;
    m.m[5] = 0;
    m.m[12] = 10;
    m.m[13] = 20;
    m.m[14] = 30;
    const float vertices[2][8] = {{1, 2, 3, 2, 0, 0, 0.25f, 0.75f}, {0, 0, 0, 0, 0, 1, 1, 0}};
    static_cast<LitBatch*>(batch)->AppendTransformed(vertices, 2, m);
    ASSERT_EQ(batch->vertexCount, 2);
    const float* out = reinterpret_cast<const float*>(batch->vertices);
    const float expected[16] = {8, 21, 33, 0, 2, 0, 0.25f, 0.75f, 10, 20, 30, 0, 0, 1, 1, 0};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << i;
    batch->Release();
}

TEST_F(BatchTest, BufferGeometryHoldsItsBuffers) {
    FakeVertices* vertices = new FakeVertices(30);
    FakeIndices* indices = new FakeIndices;
    // Taken after the vertex buffer was made, so its reference is already included and the
    // geometry must add exactly one more.
    int declarationRefs = PositionNormalUvDeclaration->refCount;
    BufferGeometry* geometry = BufferGeometry::Create(vertices, indices, kPrimitiveIndexedTriangles);
    EXPECT_EQ(geometry->kind, kBatchBuffer);
    EXPECT_EQ(geometry->vertexCount, 30);
    EXPECT_EQ(geometry->declaration, PositionNormalUvDeclaration);
    // One reference is the test's, the other the geometry's.
    EXPECT_EQ(vertices->refCount, 2);
    EXPECT_EQ(indices->refCount, 2);
    EXPECT_EQ(PositionNormalUvDeclaration->refCount, declarationRefs + 1);
    EXPECT_EQ(geometry->keep, 0u);
    geometry->Release();
    EXPECT_EQ(vertices->refCount, 1);
    EXPECT_EQ(indices->refCount, 1);
    EXPECT_EQ(PositionNormalUvDeclaration->refCount, declarationRefs);

    BufferGeometry* unindexed = BufferGeometry::CreateUnindexed(vertices, kPrimitiveTriangles);
    EXPECT_EQ(unindexed->indexBuffer, nullptr);
    unindexed->Release();

    RenderFramePool* set = RenderFramePool::Create(4096, 1);
    SetRenderFramePool(set);
    // Carved from the frame pool like the pool batches, with null standing for no index buffer.
    BufferGeometry* framed = BufferGeometry::CreateForFrame(vertices, nullptr, kPrimitiveTriangles);
    EXPECT_EQ(framed->keep, 1u);
    EXPECT_TRUE(set->Owns(framed));
    EXPECT_EQ(Address(framed) % 16, 0u);
    EXPECT_GE(set->pools[0]->Used(), sizeof(BufferGeometry));
    framed->Release();
    EXPECT_EQ(vertices->refCount, 1) << "a pool geometry still releases its buffer";
    SetRenderFramePool(nullptr);
    delete set;
    vertices->Release();
    indices->Release();
}

// Lists divide by three and drop the remainder, so 8 vertices give 2 triangles; the indexed type
// divides its 6 indices instead of its 4 vertices. Fans and strips give vertices minus two, 5 to 3
// and 10 to 8, but never below zero for 0 or 2 vertices. Lines, the uncounted type and the unknown
// type 7 give 0.
TEST(PrimitiveCountTest, TrianglesByPrimitiveType) {
    struct Case {
        int type;
        int vertices;
        int indices;
        int triangles;
    } cases[] = {
        {kPrimitiveTrianglesUncounted, 9, 0, 0},
        {kPrimitiveTriangles, 9, 0, 3},
        {kPrimitiveTriangles, 8, 0, 2},
        {kPrimitiveIndexedTriangles, 4, 6, 2},
        {kPrimitiveLineStrip, 10, 0, 0},
        {kPrimitiveLines, 10, 0, 0},
        {kPrimitiveTriangleFan, 5, 0, 3},
        {kPrimitiveTriangleStrip, 10, 0, 8},
        {kPrimitiveTriangleStrip, 2, 0, 0},
        {kPrimitiveTriangleStrip, 0, 0, 0},
        {7, 9, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountPrimitives(c.type, c.vertices, c.indices), c.triangles)
            << "type " << c.type << ", " << c.vertices << " vertices";
}
