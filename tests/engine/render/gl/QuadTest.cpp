// Quads in the screens' 1280 x 720 projection (y = 0 at the top), read back
// from the window, and the vertices that quads and thick lines write.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/MemPool.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Quad.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t kWhite = PackColor(255, 255, 255, 255);

// Mirrors the 24 bytes of a textured batch's vertex: 12 of position, 4 of packed colour and 8 of
// texture coordinates. The order and sizes of the fields must stay as they are, since VertexOf
// copies the bytes straight in.
struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Vertex 5, for example, is read from byte 120. Nothing checks the index, so it must lie below the
// batch's vertex count.
QuadVertex VertexOf(const PrimitiveBatch* batch, int index) {
    QuadVertex out;
    std::memcpy(&out, batch->vertices + index * 24, 24);
    return out;
}

// The third and fourth arguments are the top and bottom edges. Passing 0 and 720 makes y grow
// downwards.
void SetScreenProjection(RenderScene& scene) { scene.projection.SetOrthographic(0, 1280, 0, 720, 0, 1); }

class QuadTest : public DemoDataTest {};

}  // namespace

// Top left a red flat quad, top right a quad of a missing texture (the
// generated invalid pattern), bottom left a texture whose first 16 image
// rows are green and the rest blue; bottom right stays clear.
TEST_F(QuadTest, QuadsLandOnTheirPixels) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        Image image(32, 32, ImageFormat::Rgba8, true);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                image.SetPixel(x, y, y < 16 ? PackColor(0, 255, 0, 255) : PackColor(0, 0, 255, 255));
        // The test holds a reference to each texture and each material it creates, and gives them
        // back after the frame.
        TextureHandle* rows = TextureHandle::FromImage(image);
        Material* rowsMaterial = Material::CreateFromTexture(rows, 0);
        TextureHandle* missing = TextureHandle::FromName("Textures/missing.qztex");
        Material* missingMaterial = Material::CreateFromTexture(missing, 0);

        RenderBeginFrame();
        // The 1280 x 720 units are squeezed into the square window. At the 64 pixels a side that
        // the loops below count on, a pixel is 20 units wide and 11.25 high, and each quarter of
        // the screen covers 32 x 32 pixels.
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        SetScreenProjection(scene);
        scene.Begin(Matrix4::Identity);
        // Rectangles are x, y, width and height, not two corners: the next one starts at x = 640
        // and ends at 1280.
        const float topLeft[4] = {0, 0, 640, 360};
        const float topRight[4] = {640, 0, 640, 360};
        const float bottomLeft[4] = {0, 360, 640, 360};
        DrawQuad(Matrix4::Identity, topLeft, DefaultFlatMaterial, PackColor(255, 0, 0, 255));
        DrawQuad(Matrix4::Identity, topRight, missingMaterial, kWhite);
        DrawQuad(Matrix4::Identity, bottomLeft, rowsMaterial, kWhite);
        scene.End();
        // The scene must be ended and the device flushed before the pixels are read. Both the
        // readback and the counters below are taken while the frame is still open.
        device->Flush();

        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        int wrong = 0;
        for (int row = 0; row < 64; ++row) {  // screen row, 0 at the top
            for (int x = 0; x < 64; ++x) {
                // glReadPixels delivers the bottom row first, so screen row 0 is the last of the
                // 64 rows in the buffer. Turning the row round here lets the expectations count
                // from the top.
                const uint8_t* p = pixels + ((63 - row) * 64 + x) * 4;
                // Black is the clear colour, and it stays the expectation for the bottom right
                // quarter, which no branch below changes.
                uint8_t want[3] = {0, 0, 0};
                if (row < 32 && x < 32) {
                    want[0] = 255;
                } else if (row < 32) {
                    // The invalid pattern shows as upright stripes two pixels wide: columns 32 and
                    // 33 are magenta, 34 and 35 green, and so on in each row.
                    bool magenta = (x - 32) % 4 < 2;
                    want[0] = magenta ? 255 : 0;
                    want[1] = magenta ? 0 : 255;
                    want[2] = magenta ? 255 : 0;
                } else if (x < 32) {
                    // v = 0, the image's first row, on the edge towards the bottom.
                    if (row >= 48)
                        want[1] = 255;
                    else
                        want[2] = 255;
                }
                if (p[0] != want[0] || p[1] != want[1] || p[2] != want[2]) {
                    // Prints the first eight mismatches and counts them all, so that a wholly
                    // wrong picture does not flood the output.
                    if (wrong < 8) std::printf("FAIL pixel (%d, %d) is %d %d %d\n", x, row, p[0], p[1], p[2]);
                    ++wrong;
                }
            }
        }
        GL_CHECK_EQ(wrong, 0);
        // Each of the three quads has a material of its own, so none can share a draw with its
        // neighbour.
        GL_CHECK_EQ(CurrentRenderStats->draws, 3);
        GL_CHECK_EQ(CurrentRenderStats->scenes, 1);
        RenderEndFrame();

        rowsMaterial->Release();
        rows->Release();
        missingMaterial->Release();
        missing->Release();
        StopRenderer();
    }));
}

// A texture's own material culls back faces: a quad drawn with it in the
// screens' projection faces the camera and shows.
TEST_F(QuadTest, TexturedQuadsShowWithTheTexturesDefaultMaterial) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        Image image(4, 4, ImageFormat::Rgba8, true);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) image.SetPixel(x, y, PackColor(0, 255, 0, 255));
        TextureHandle* green = TextureHandle::FromImage(image);
        Material* material = Material::CreateFromTexture(green, 0);
        // Checked first because the test rests on it: without culling the quad would show
        // whichever way it turned.
        GL_CHECK_EQ(material->cullMode, 1);

        RenderBeginFrame();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        SetScreenProjection(scene);
        scene.Begin(Matrix4::Identity);
        // Covers the full height of the screen, so the columns alone decide the colour and the
        // readback's upside-down rows do not matter below.
        const float leftHalf[4] = {0, 0, 640, 720};
        DrawQuad(Matrix4::Identity, leftHalf, material, kWhite);
        scene.End();
        device->Flush();
        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        int wrong = 0;
        for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
            const uint8_t* p = pixels + i * 4;
            // The remainder is the pixel's column. The left half must be pure green, the right
            // half must still be clear.
            uint8_t wantGreen = i % kGLTestWindowSize < kGLTestWindowSize / 2 ? 255 : 0;
            if (p[0] != 0 || p[1] != wantGreen || p[2] != 0) ++wrong;
        }
        if (wrong != 0) std::printf("FAIL %d pixels are not the texture's (left) or clear (right)\n", wrong);
        RenderEndFrame();
        material->Release();
        green->Release();
        StopRenderer();
    }));
}

TEST_F(QuadTest, VerticesFollowTheProjectionsBottomEdge) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        RenderScene scene;
        // One direction of the y axis and what it does to a quad. Vertices 0 and 1 lie on the edge
        // nearer the projection's bottom, whichever y that is.
        struct Case {
            float top, bottom;
            float lowY;           // y of vertices 0 and 1, which get v = 0
            uint16_t indices[6];  // of the first quad; they turn the same way in the plane
        };
        // The rectangle below spans y = 10 to 30, so its low edge is 30 when y grows downwards and
        // 10 when it grows upwards. The first triangles are (5, 30), (5, 10), (105, 30) and (5,
        // 10), (105, 10), (5, 30). Their cross products are both +2000, so the turn in the plane
        // is the same although the index order differs.
        const Case cases[] = {{0, 720, 30, {0, 2, 1, 1, 2, 3}}, {720, 0, 10, {0, 1, 2, 1, 3, 2}}};
        const float rect[4] = {5, 10, 100, 20};
        // Four different values, so that a colour written to the wrong corner shows.
        const uint32_t colors[4] = {1, 2, 3, 4};
        Matrix4 placed = Matrix4::Identity;
        // The second quad is moved by 1000 in x and -0.5 in z. The checks expect the moved
        // positions in the vertices themselves, which lets quads with different matrices share a
        // batch.
        placed.m[12] = 1000;
        placed.m[14] = -0.5f;
        for (const Case& c : cases) {
            scene.projection.SetOrthographic(0, 1280, c.top, c.bottom, 0, 1);
            // AppendQuad is given no projection. What it writes differs between the two cases only
            // through the scene begun here, so the projection is set and the scene begun before
            // the quads are appended.
            scene.Begin(Matrix4::Identity);
            // Room for exactly two quads of four vertices and six indices.
            PrimitiveBatch* batch = PrimitiveBatch::CreateTextured(8, 12, kPrimitiveIndexedTriangles);
            AppendQuad(batch, Matrix4::Identity, rect, DefaultFlatMaterial, colors);
            AppendQuad(batch, placed, rect, DefaultFlatMaterial, colors);
            GL_CHECK_EQ(batch->vertexCount, 8);
            GL_CHECK_EQ(batch->indexCount, 12);
            const float highY = c.lowY == 30 ? 10 : 30;
            const float xs[4] = {5, 105, 5, 105};
            const float ys[4] = {c.lowY, c.lowY, highY, highY};
            const float us[4] = {0, 1, 0, 1};
            const float vs[4] = {0, 0, 1, 1};
            for (int i = 0; i < 8; ++i) {
                QuadVertex v = VertexOf(batch, i);
                // Both quads write their corners in the same order, so vertices 4 to 7 are
                // compared with corners 0 to 3 again.
                int k = i % 4;
                GL_CHECK(v.x == xs[k] + (i < 4 ? 0 : 1000) && v.y == ys[k]);
                GL_CHECK(v.z == (i < 4 ? 0.0f : -0.5f));
                GL_CHECK_EQ(v.color, colors[k]);
                GL_CHECK(v.u == us[k] && v.v == vs[k]);
            }
            // The second quad's indices are those of the first plus 4, the number of vertices
            // already in the batch. With y downwards they are 4, 6, 5, 5, 6, 7.
            for (int i = 0; i < 12; ++i) GL_CHECK_EQ(batch->indexData[i], c.indices[i % 6] + (i < 6 ? 0 : 4));
            // This batch was never handed to the scene, so the test releases it itself.
            batch->Release();
            scene.End();
        }
        StopRenderer();
    }));
}

TEST_F(QuadTest, ThickLinesSpanTwiceTheSegmentAndZeroLengthDrawsNothing) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        RenderScene scene;
        scene.projection.SetOrthographic(-10, 10, 10, -10, 0, 1);  // bottom below top
        scene.Begin(Matrix4::Identity);
        const float from[2] = {0, 0};
        const float to[2] = {2, 0};
        DrawThickLine(from, to, 0.5f, kWhite);
        // Both ends are the same point, which gives no direction to widen the line across. The
        // count below must come from the first line alone.
        DrawThickLine(to, to, 0.5f, kWhite);
        // DefaultFlatMaterial blends: one entry in the blended queue.
        GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 1);
        // Keeps a wrong count from leading to a read of an entry that is not there.
        if (scene.blendedQueue.entries.Num() == 1) {
            const PrimitiveBatch* line = scene.blendedQueue.entries[0].geometry;
            // The bounds start inside out, so the first vertex sets all four.
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (int i = 0; i < line->vertexCount; ++i) {
                QuadVertex v = VertexOf(line, i);
                minX = v.x < minX ? v.x : minX;
                maxX = v.x > maxX ? v.x : maxX;
                minY = v.y < minY ? v.y : minY;
                maxY = v.y > maxY ? v.y : maxY;
            }
            // The segment from x = 0 to 2 reaches half its length past each end, so it covers -1
            // to 3. The width of 0.5 applies to each side of the line, which makes it one unit
            // thick. These values are exact in binary, so they can be compared with ==.
            GL_CHECK(minX == -1.0f && maxX == 3.0f && minY == -0.5f && maxY == 0.5f);
        }
        scene.End();
        StopRenderer();
    }));
}

namespace {

// One quad of a run test: drawn with DrawQuadCornerColors, or on its own
// batch as separate draws are (BeginTexturedBatch, AppendQuad, EndBatch).
struct QuadStep {
    // An index into the array of materials given to DrawQuadSteps.
    int material;
    float rect[4];
    Matrix4 matrix;
    uint32_t colors[4];
    bool carveBefore;  // something else is taken from the frame pool first
};

// Quads over a 64 x 64 projection: overlapping, blended ones in runs of one
// material (some mirrored, so that culling and both turns count), and
// opaque ones at depths of their own, whose order the depth test hides.
std::vector<QuadStep> MakeQuadSteps(int count, int runLength, int materials, bool carve) {
    // A fixed seed, with plain remainders in place of the library's distributions, yields the same
    // quads on each run and platform. Adding, removing or reordering a draw from the generator
    // changes all the values after it.
    std::mt19937 random(31);
    auto coordinate = [&](float range) { return static_cast<float>(random() % 1000) / 1000.0f * range; };
    std::vector<QuadStep> steps;
    for (int i = 0; i < count; ++i) {
        QuadStep step;
        // With runs of 50 and three materials, quads 0 to 49 take material 0, 50 to 99 material 1,
        // 100 to 149 material 2, and quad 150 starts again at 0.
        step.material = (i / runLength) % materials;
        const float side = 1 + coordinate(20);
        // Corners fall between -4 and 52 and sides are at least 1, so some quads are cut by the
        // window's edges and none is empty.
        step.rect[0] = coordinate(56) - 4;
        step.rect[1] = coordinate(56) - 4;
        step.rect[2] = side;
        step.rect[3] = 1 + coordinate(20);
        step.matrix = Matrix4::Identity;
        if (random() % 5 == 0) {
            // Maps x to 64 - x, so 10 becomes 54. It also reverses the turn of the quad's
            // triangles.
            step.matrix.m[0] = -1;  // mirrored about x = 32
            step.matrix.m[12] = 64;
        }
        // Depths rise with the index and stay strictly between 0 and 1: of 300 quads the first
        // lies at 1/302 and the last at 300/302.
        step.matrix.m[14] = static_cast<float>(i + 1) / static_cast<float>(count + 2);
        // Setting this bit keeps alpha, the highest byte, at 64 or more, so that no quad is nearly
        // transparent.
        for (uint32_t& color : step.colors) color = static_cast<uint32_t>(random()) | 0x40000000u;
        // Among 300 quads this picks 50, 147 and 244.
        step.carveBefore = carve && i % 97 == 50;
        steps.push_back(step);
    }
    return steps;
}

// The window's pixels after drawing the steps in one frame, and the frame's draws.
struct DrawnFrame {
    std::vector<uint8_t> pixels;
    int draws;
};

// Draws the same steps in one of two ways. With separate set, each quad gets a batch of its own
// and serves as the reference; otherwise DrawQuadCornerColors is free to merge neighbours. The
// rest of the frame is identical, so any difference in the pixels comes from merging.
DrawnFrame DrawQuadSteps(const std::vector<QuadStep>& steps, Material* const* materials, bool yDown, bool separate) {
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    RenderBeginFrame();
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    // One unit is one pixel in a window of 64, and yDown swaps the top and bottom edges.
    scene.projection.SetOrthographic(0, 64, yDown ? 0 : 64, yDown ? 64 : 0, 0, 1);
    scene.Begin(Matrix4::Identity);
    for (const QuadStep& step : steps) {
        // The batch is dropped at once and never drawn. It is made only to take memory between two
        // quads, so that the next one no longer follows the run's batch in the pool.
        if (step.carveBefore) PrimitiveBatch::CreateColor(4, 6, kPrimitiveIndexedTriangles)->Release();
        Material* material = materials[step.material];
        if (separate) {
            PrimitiveBatch* batch = scene.BeginTexturedBatch(material, 4, 6, kPrimitiveIndexedTriangles);
            AppendQuad(batch, step.matrix, step.rect, material, step.colors);
            scene.EndBatch(batch);
        } else {
            DrawQuadCornerColors(step.matrix, step.rect, material, step.colors);
        }
    }
    scene.End();
    device->Flush();
    DrawnFrame frame;
    frame.pixels.resize(kGLTestWindowSize * kGLTestWindowSize * 4);
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    // Copied before the frame ends, while the counters are still those of this frame.
    frame.draws = CurrentRenderStats->draws;
    RenderEndFrame();
    return frame;
}

// Compares all four bytes of a pixel, alpha included. Both buffers must have the same size, as the
// two results of DrawQuadSteps do.
int CountDifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int different = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        if (std::memcmp(&a[i], &b[i], 4) != 0) ++different;
    return different;
}

// Counts pixels that differ from the black clear colour; alpha is left out. The bytes are added as
// int, so their sum cannot wrap to zero.
int CountLitPixels(const std::vector<uint8_t>& pixels) {
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] != 0) ++lit;
    return lit;
}

}  // namespace

// A run of quads of one material is one batch and one draw, and shows the
// pixels of the same quads drawn one by one: in both projections, from the
// frame pool and from the heap, broken by another material, by something
// carved from the pool after the run's batch, and at the 16-bit index limit.
TEST_F(QuadTest, QuadsInARunShareOneDrawWithThePixelsOfSeparateDraws) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        Image image(8, 8, ImageFormat::Rgba8, true);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.SetPixel(x, y, PackColor(255 - x * 30, 128 + y * 16, x * 32, 255 - y * 20));
        TextureHandle* texture = TextureHandle::FromImage(image);
        Material* blended = Material::CreateFromTexture(texture, 1);  // culls back faces
        Material* additive = Material::CreateFromTexture(texture, 2);
        // Without culling the mirrored quads of this material show too, while those of the blended
        // one are subject to culling.
        additive->SetCullMode(0);
        Material* opaque = Material::CreateFromTexture(texture, kBlendOff);
        opaque->SetCullMode(0);
        Material* const materials[3] = {blended, additive, opaque};
        RenderFramePool* pool = RenderFramePool::Create(1u << 20, 2);

        struct Case {
            const char* name;
            int quads;
            int runLength;
            int materials;
            bool yDown;
            bool framePool;
            bool carve;
            // A run costs one draw: 600 quads in runs of 50 make 12. Carving at quads 50, 147 and
            // 244 cuts one run into 4, and ten quads beyond the limit of a batch need a second
            // one.
            int draws;  // of the merged frame
        };
        const Case cases[] = {
            {"one run, y down, frame pool", 400, 400, 1, true, true, false, 1},
            {"one run, y up, heap", 400, 400, 1, false, false, false, 1},
            {"runs of three materials", 600, 50, 3, true, true, false, 12},
            {"runs on the heap, y up", 600, 50, 3, false, false, false, 12},
            {"carved between quads of a run", 300, 300, 1, true, true, true, 4},
            {"past the 16-bit indices", QuadBatch::kMaxQuads + 10, QuadBatch::kMaxQuads + 10, 1, true, false, false, 2},
        };
        for (const Case& c : cases) {
            // Chosen before the frame begins; null makes the batches come from the heap.
            SetRenderFramePool(c.framePool ? pool : nullptr);
            const std::vector<QuadStep> steps = MakeQuadSteps(c.quads, c.runLength, c.materials, c.carve);
            DrawnFrame merged = DrawQuadSteps(steps, materials, c.yDown, false);
            DrawnFrame separate = DrawQuadSteps(steps, materials, c.yDown, true);
            const int different = CountDifferentPixels(merged.pixels, separate.pixels);
            if (different != 0) std::printf("FAIL %s: %d pixels differ\n", c.name, different);
            // Two black frames would also be equal, so the comparison counts only if enough of the
            // window was drawn on.
            if (CountLitPixels(merged.pixels) < 1000) std::printf("FAIL %s: the quads hardly show\n", c.name);
            if (merged.draws != c.draws) std::printf("FAIL %s: %d draws, not %d\n", c.name, merged.draws, c.draws);
            // Confirms that the reference frame was not merged itself.
            if (separate.draws != c.quads) std::printf("FAIL %s: %d separate draws\n", c.name, separate.draws);
        }
        // The pool is taken out of use before it is deleted, so that no later allocation can reach
        // it.
        SetRenderFramePool(nullptr);
        delete pool;
        blended->Release();
        additive->Release();
        opaque->Release();
        texture->Release();
        StopRenderer();
    }));
}

// A game's frame pools (two of 512 KB) hold a frame of as many quads as
// their vertices fill: merged quads take no batch object and no indices of
// their own, where each separate draw took 208 bytes (about 2,500 a pool).
TEST_F(QuadTest, AFramePoolHoldsAsManyQuadsAsItsVerticesFill) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        constexpr uint32_t kPoolSize = 0x80000;
        RenderFramePool* pool = RenderFramePool::Create(kPoolSize, 2);
        SetRenderFramePool(pool);
        // A quad's four vertices take 96 bytes. After 1,024 bytes are set aside, 5,450 quads fit;
        // they fill 523,200 of the 524,288 bytes.
        const int quads = static_cast<int>((kPoolSize - 1024) / 96);
        const std::vector<QuadStep> steps = MakeQuadSteps(quads, quads, 1, false);
        // Two pools serve three frames, so at least one is filled a second time and must have been
        // emptied in between.
        for (int frame = 0; frame < 3; ++frame) {
            // Noted before drawing, so that the check afterwards looks at the pool this frame
            // used.
            const int current = pool->currentIndex;
            // The address of the single material serves as an array of one; the steps were made
            // with one material, so their index is always 0.
            DrawnFrame drawn = DrawQuadSteps(steps, &DefaultFlatMaterial, true, false);
            GL_CHECK_EQ(drawn.draws, 1);
            // Allows the vertices, one QuadBatch and 16 bytes more. A batch object or indices for
            // each quad would break this bound.
            GL_CHECK(pool->pools[current]->Used() <= sizeof(QuadBatch) + 16 + static_cast<uint32_t>(quads) * 96);
            GL_CHECK(CountLitPixels(drawn.pixels) > 1000);
        }
        SetRenderFramePool(nullptr);
        delete pool;
        StopRenderer();
    }));
}
