// Primitive batch draws against Mesa: the vertex source reaches the device
// and each draw counts into the frame's statistics.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StandardDeclarations.h"
#include "tests/support/GLTestWindow.h"

TEST(BatchDrawTest, DrawsSetTheClientSourceAndCount) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        // The batches draw with these shared declarations, so they are acquired first and released
        // after the last batch.
        AcquireStandardDeclarations();
        RenderDevice* device = CurrentRenderDevice;
        BeginRenderStatsFrame();

        PrimitiveBatch* quad = PrimitiveBatch::CreateColor(4, 6, kPrimitiveIndexedTriangles);
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        quad->AppendIndices(indices, 6);
        // The count is set by hand and no positions are filled in, as the checks look at pointers
        // and counts, not at pixels.
        quad->vertexCount = 4;
        quad->Draw();
        GL_CHECK(device->committedDeclaration == PositionColorDeclaration);  // committed by the draw
        GL_CHECK(device->clientVertices == quad->vertices);
        // Four vertices of 16 bytes each; the textured ones below take 24 bytes and the lit ones
        // 32.
        GL_CHECK_EQ(device->clientVertexBytes, 64);
        GL_CHECK(device->clientIndices == quad->indexData);
        GL_CHECK(!device->vertexBufferMode);
        GL_CHECK_EQ(CurrentRenderStats->draws, 1);
        GL_CHECK_EQ(CurrentRenderStats->vertices, 4);
        GL_CHECK_EQ(CurrentRenderStats->triangles, 2);

        PrimitiveBatch* strip = PrimitiveBatch::CreateTextured(10, 0, kPrimitiveTriangleStrip);
        strip->vertexCount = 10;
        // A scale other than 1 is left on the device to show that the draw puts it back.
        device->SetTexCoordScale(0, 3.0f);
        strip->Draw();
        GL_CHECK(device->committedDeclaration == PositionColorUvDeclaration);
        GL_CHECK_EQ(device->clientVertexBytes, 240);
        GL_CHECK(device->texCoordScale == 1.0f);
        // A strip of 10 vertices makes 10 - 2 = 8 triangles, added to the quad's 2.
        GL_CHECK_EQ(CurrentRenderStats->triangles, 2 + 8);

        PrimitiveBatch* lines = PrimitiveBatch::CreateLit(6, 0, kPrimitiveLineStrip);
        lines->vertexCount = 6;
        lines->Draw();
        GL_CHECK_EQ(device->clientVertexBytes, 192);
        GL_CHECK_EQ(CurrentRenderStats->draws, 3);
        // The three draws add up to 4 + 10 + 6 vertices, while the line strip leaves the triangle
        // count at 10.
        GL_CHECK_EQ(CurrentRenderStats->vertices, 20);
        GL_CHECK_EQ(CurrentRenderStats->triangles, 10);
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        EndRenderStatsFrame();

        // Outside a frame nothing is counted, and nothing breaks.
        lines->Draw();
        device->ReleaseResources();
        quad->Release();
        strip->Release();
        lines->Release();
        ReleaseStandardDeclarations();
    }));
}
