// Quads in the screens' 1280 x 720 projection (y = 0 at the top), read back
// from the window, and the vertices that quads and thick lines write.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/Image.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderDevice.h"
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

struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

QuadVertex VertexOf(const PrimitiveBatch* batch, int index) {
    QuadVertex out;
    std::memcpy(&out, batch->vertices + index * 24, 24);
    return out;
}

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
        TextureHandle* rows = TextureHandle::FromImage(image);
        Material* rowsMaterial = Material::CreateFromTexture(rows, 0);
        TextureHandle* missing = TextureHandle::FromName("Textures/missing.qztex");
        Material* missingMaterial = Material::CreateFromTexture(missing, 0);

        RenderBeginFrame();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        SetScreenProjection(scene);
        scene.Begin(Matrix4::Identity);
        const float topLeft[4] = {0, 0, 640, 360};
        const float topRight[4] = {640, 0, 640, 360};
        const float bottomLeft[4] = {0, 360, 640, 360};
        DrawQuad(Matrix4::Identity, topLeft, DefaultFlatMaterial, PackColor(255, 0, 0, 255));
        DrawQuad(Matrix4::Identity, topRight, missingMaterial, kWhite);
        DrawQuad(Matrix4::Identity, bottomLeft, rowsMaterial, kWhite);
        scene.End();
        device->Flush();

        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        int wrong = 0;
        for (int row = 0; row < 64; ++row) {  // screen row, 0 at the top
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = pixels + ((63 - row) * 64 + x) * 4;
                uint8_t want[3] = {0, 0, 0};
                if (row < 32 && x < 32) {
                    want[0] = 255;
                } else if (row < 32) {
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
                    if (wrong < 8) std::printf("FAIL pixel (%d, %d) is %d %d %d\n", x, row, p[0], p[1], p[2]);
                    ++wrong;
                }
            }
        }
        GL_CHECK_EQ(wrong, 0);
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
        GL_CHECK_EQ(material->cullMode, 1);

        RenderBeginFrame();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        SetScreenProjection(scene);
        scene.Begin(Matrix4::Identity);
        const float leftHalf[4] = {0, 0, 640, 720};
        DrawQuad(Matrix4::Identity, leftHalf, material, kWhite);
        scene.End();
        device->Flush();
        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        int wrong = 0;
        for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
            const uint8_t* p = pixels + i * 4;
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
        struct Case {
            float top, bottom;
            float lowY;           // y of vertices 0 and 1, which get v = 0
            uint16_t indices[6];  // of the first quad; they turn the same way in the plane
        };
        const Case cases[] = {{0, 720, 30, {0, 2, 1, 1, 2, 3}}, {720, 0, 10, {0, 1, 2, 1, 3, 2}}};
        const float rect[4] = {5, 10, 100, 20};
        const uint32_t colors[4] = {1, 2, 3, 4};
        Matrix4 placed = Matrix4::Identity;
        placed.m[12] = 1000;
        placed.m[14] = -0.5f;
        for (const Case& c : cases) {
            scene.projection.SetOrthographic(0, 1280, c.top, c.bottom, 0, 1);
            scene.Begin(Matrix4::Identity);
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
                int k = i % 4;
                GL_CHECK(v.x == xs[k] + (i < 4 ? 0 : 1000) && v.y == ys[k]);
                GL_CHECK(v.z == (i < 4 ? 0.0f : -0.5f));
                GL_CHECK_EQ(v.color, colors[k]);
                GL_CHECK(v.u == us[k] && v.v == vs[k]);
            }
            for (int i = 0; i < 12; ++i) GL_CHECK_EQ(batch->indexData[i], c.indices[i % 6] + (i < 6 ? 0 : 4));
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
        DrawThickLine(to, to, 0.5f, kWhite);
        // DefaultFlatMaterial blends: one entry in the blended queue.
        GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 1);
        if (scene.blendedQueue.entries.Num() == 1) {
            const PrimitiveBatch* line = scene.blendedQueue.entries[0].geometry;
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (int i = 0; i < line->vertexCount; ++i) {
                QuadVertex v = VertexOf(line, i);
                minX = v.x < minX ? v.x : minX;
                maxX = v.x > maxX ? v.x : maxX;
                minY = v.y < minY ? v.y : minY;
                maxY = v.y > maxY ? v.y : maxY;
            }
            GL_CHECK(minX == -1.0f && maxX == 3.0f && minY == -0.5f && maxY == 0.5f);
        }
        scene.End();
        StopRenderer();
    }));
}
