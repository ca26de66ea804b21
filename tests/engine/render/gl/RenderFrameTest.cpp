// The renderer started on the demo data: its globals, the fatal start-up
// paths, the frame statistics, a scene's queue choice and its light culling.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Image.h"
#include "engine/platform/os/Log.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Exercises the renderer's start-up, shutdown, per-frame statistics, queue choice and light
// culling against demo data. The bodies run through RunWithGL or RunInChild, whose ChildResult
// carries an exit code and the printed output, so a fatal exit can be checked like any other
// result. The fixture supplies the temporary directory that the start helpers are given. Inside a
// body the order is start, use, release what was created, then StopRenderer, because shutdown
// clears the shared globals such as ErrorShader and InvalidTexture. Scenes follow their own
// bracket of Begin, submit or query, then End.
class RenderFrameTest : public DemoDataTest {};

}  // namespace

TEST_F(RenderFrameTest, InitSetsTheGlobalsAndShutdownClearsThem) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, true);
        PumpLoads();
        GL_CHECK(ErrorShader != nullptr && FlatShader != nullptr);
        GL_CHECK(TextureShader != nullptr && ShadowMapShader != nullptr);
        GL_CHECK(ErrorShader != FlatShader && TextureShader != ShadowMapShader);
        // The default resource is what a load of that type falls back to; the missing shader
        // further down relies on this entry.
        GL_CHECK(ResourceManager::GetType(kShaderResourceType)->defaultResource == ErrorShader);
        GL_CHECK(ResourceManager::GetType(kTextureResourceType)->defaultResource == InvalidTexture);
        GL_CHECK(NullTextureHandle != nullptr && NullTextureHandle->texture != nullptr);
        // The widths tell the two built-in textures apart: 2 for the null texture, 32 for the
        // invalid one.
        GL_CHECK_EQ(NullTextureHandle->texture->width, 2);
        GL_CHECK(InvalidTextureHandle != nullptr && InvalidTextureHandle->texture == InvalidTexture);
        GL_CHECK_EQ(InvalidTexture->width, 32);
        GL_CHECK(DefaultFlatMaterial != nullptr);
        GL_CHECK(DefaultFlatMaterial->shader == FlatShader);
        // The queue table later in these tests sends blend mode 1 to the blended queue when no
        // alpha test is set.
        GL_CHECK_EQ(DefaultFlatMaterial->blendMode, 1);
        GL_CHECK_EQ(DefaultFlatMaterial->cullMode, 0);
        GL_CHECK(PositionColorDeclaration != nullptr && PositionColorUvDeclaration != nullptr &&
                 PositionNormalUvDeclaration != nullptr);
        // A shader that does not exist falls back to the error shader.
        Resource* missing = ResourceManager::LoadNow("nothing.qzshader");
        GL_CHECK(missing == ErrorShader);
        // The fallback comes back with a reference that the caller must drop, even though it is
        // the shared ErrorShader, and it is dropped before shutdown.
        if (missing != nullptr) missing->Release();
        StopRenderer();
        // Shutdown has to null the globals as well as release them, so later code cannot mistake a
        // stale pointer for a running renderer.
        GL_CHECK(ErrorShader == nullptr && FlatShader == nullptr && TextureShader == nullptr &&
                 ShadowMapShader == nullptr);
        GL_CHECK(NullTextureHandle == nullptr && InvalidTextureHandle == nullptr && InvalidTexture == nullptr);
        GL_CHECK(DefaultFlatMaterial == nullptr && PositionColorDeclaration == nullptr);
    }));
}

TEST_F(RenderFrameTest, WithoutAnInvalidTextureNameThePatternIsMade) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        GL_CHECK(InvalidTexture != nullptr);
        // GL_CHECK does not leave the body on failure, so this return keeps the lines below from
        // dereferencing null.
        if (InvalidTexture == nullptr) return;
        GL_CHECK_EQ(InvalidTexture->width, 32);
        GL_CHECK_EQ(InvalidTexture->height, 32);
        // Four bytes per RGBA texel gives 4096 bytes. A row is 128 bytes, a multiple of OpenGL's
        // default pack alignment of 4, so the rows arrive without padding.
        uint8_t pixels[32 * 32 * 4];
        glBindTexture(GL_TEXTURE_2D, InvalidTexture->glTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Mismatches are counted so that a bad texture gives one failed check instead of up to
        // 1024.
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const uint8_t* p = pixels + (y * 32 + x) * 4;
                // The pattern is vertical stripes two texels wide and does not depend on y. For x
                // = 5, 5 % 4 is 1, so magenta (255, 0, 255) is expected; for x = 6 the remainder
                // is 2, so green (0, 255, 0).
                bool magenta = x % 4 < 2;
                if (p[0] != (magenta ? 255 : 0) || p[1] != (magenta ? 0 : 255) || p[2] != (magenta ? 255 : 0) ||
                    p[3] != 255)
                    ++wrong;
            }
        }
        GL_CHECK_EQ(wrong, 0);
        StopRenderer();
    }));
}

TEST(RenderInitFatalTest, NeedsADevice) {
    ChildResult r = RunInChild([] {
        // The log is created first, with stdout among its sinks, so the fatal text can be found in
        // the child's output.
        CreateLog(StdoutAndFileSink);
        RenderInit(RenderSettings());
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("render: need a device!"), std::string::npos) << r.out;
}

TEST_F(RenderFrameTest, StartUpFailuresAreFatal) {
    // One way for start-up to fail. When vertexMajor is -1 the other three version fields are
    // ignored.
    struct Case {
        const char* what;
        int vertexMajor, vertexMinor, pixelMajor, pixelMinor;  // forced device versions; -1 keeps them
        const char* nullTexture;
        const char* invalidTexture;
        const char* log;    // expected line, or null
        const char* fatal;  // expected fatal text
    };
    const char* kShaderLog = "render: insufficient shader support; need at least vertex 1.3, pixel 1.3";
    const char* kShaderFatal = "Your video card is not supported: insufficient shader version(s)";
    const Case cases[] = {
        {"vertex 1.2", 1, 2, 3, 0, "Textures/null.qztex", nullptr, kShaderLog, kShaderFatal},
        {"pixel 0.9", 3, 0, 0, 9, "Textures/null.qztex", nullptr, kShaderLog, kShaderFatal},
        {"no null texture", -1, 0, 0, 0, nullptr, nullptr, nullptr, "TextureResource: not supported"},
        {"null texture a shader", -1, 0, 0, 0, "Shaders/flat.qzshader", nullptr, nullptr,
         "render: failed to load null texture Shaders/flat.qzshader"},
        {"invalid texture not one", -1, 0, 0, 0, "Textures/null.qztex", "Shaders/error.qzshader", nullptr,
         "render: failed to load invalid texture Shaders/error.qzshader"},
    };
    std::string dir = m_temp.Path();
    for (const Case& c : cases) {
        // Each case gets its own run, since a fatal error ends it and forced versions must not
        // leak into the next case.
        ChildResult r = RunWithGL([&] {
            if (c.vertexMajor >= 0) {
                // The device already exists here, before the renderer starts, so the versions can
                // be overwritten in time for the start-up check to read them.
                CurrentRenderDevice->vertexShaderMajor = c.vertexMajor;
                CurrentRenderDevice->vertexShaderMinor = c.vertexMinor;
                CurrentRenderDevice->pixelShaderMajor = c.pixelMajor;
                CurrentRenderDevice->pixelShaderMinor = c.pixelMinor;
            }
            RenderSettings settings;
            settings.nullTexture = c.nullTexture;
            settings.invalidTexture = c.invalidTexture;
            StartRendererWith(dir, settings);
        });
        EXPECT_EQ(r.exitCode, 255) << c.what << r.out;
        if (c.log != nullptr) {
            EXPECT_NE(r.out.find(c.log), std::string::npos) << c.what << r.out;
        }
        EXPECT_NE(r.out.find(c.fatal), std::string::npos) << c.what << r.out;
    }
    // Exactly the minimum passes.
    ExpectCleanGLRun(RunWithGL([&] {
        // The table's vertex 1.2 row fails while 1.3 passes here, which pins the vertex limit from
        // both sides.
        CurrentRenderDevice->vertexShaderMajor = 1;
        CurrentRenderDevice->vertexShaderMinor = 3;
        CurrentRenderDevice->pixelShaderMajor = 1;
        CurrentRenderDevice->pixelShaderMinor = 3;
        StartRenderer(dir, false);
        StopRenderer();
    }));
}

TEST_F(RenderFrameTest, FramesCountScenesIntoAlternatingRecords) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, true);
        GL_CHECK(CurrentRenderStats == nullptr);
        GL_CHECK(RenderBeginFrame());
        GL_CHECK(CurrentRenderStats != nullptr);
        GL_CHECK(CurrentRenderDevice->IsInFrame());
        RenderScene scene;
        // One scene object is used twice, which shows that it can begin again after End and that
        // the statistic counts scenes, giving 2.
        for (int i = 0; i < 2; ++i) {
            scene.Begin(Matrix4::Identity);
            GL_CHECK(CurrentRenderScene == &scene);
            GL_CHECK(CurrentRenderSceneView == &scene.view);
            scene.End();
            GL_CHECK(CurrentRenderScene == nullptr);
            GL_CHECK(CurrentRenderSceneView == nullptr);
        }
        // This must be read before RenderEndFrame, which sets CurrentRenderStats to null.
        GL_CHECK_EQ(CurrentRenderStats->scenes, 2);
        RenderEndFrame();
        GL_CHECK(CurrentRenderStats == nullptr);
        GL_CHECK(!CurrentRenderDevice->IsInFrame());
        RenderBeginFrame();
        // The new frame starts from a zeroed record while the finished one stays readable: 0
        // scenes now, 2 in the previous record.
        GL_CHECK_EQ(CurrentRenderStats->scenes, 0);
        GL_CHECK_EQ(GetPreviousRenderStats().scenes, 2);
        RenderEndFrame();
        StopRenderer();
    }));
}

TEST_F(RenderFrameTest, QueueChoiceByBlendAlphaTestAndShadowPass) {
    // A material set-up and the queue it should reach. Alpha test wins over blending, so blend 1
    // with alpha test 5 gives queue 1, and blend mode 5 goes there even without an alpha test. In
    // a shadow pass a material lacking kMaterialCastsShadows is not queued.
    struct Case {
        int blendMode;
        int alphaTest;
        int flags;
        bool shadowPass;
        int expected;  // 0 opaque, 1 alpha-tested, 2 blended, -1 not queued
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},
        {0, 5, 0, false, 1},
        {5, 0, 0, false, 1},
        {1, 5, 0, false, 1},
        {1, 0, 0, false, 2},
        {3, 0, 0, false, 2},
        {0, 0, 0, true, -1},
        {1, 0, kMaterialCastsShadows, true, 2},
        {0, 0, kMaterialCastsShadows, true, 0},
    };
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, true);
        // No RenderBeginFrame is called in this test, so scenes must also work while
        // CurrentRenderStats is null.
        RenderScene scene;
        PrimitiveBatch* empty = PrimitiveBatch::CreateColor(3, 0, kPrimitiveTriangles);
        PrimitiveBatch* triangle = PrimitiveBatch::CreateColor(3, 0, kPrimitiveTriangles);
        // The two batches are created alike and differ only in this count; the one left without it
        // must be refused by every queue.
        triangle->vertexCount = 3;
        for (const Case& c : cases) {
            scene.Begin(Matrix4::Identity);
            if (c.shadowPass) scene.SetShadowPass();
            Material* material = Material::CreateForShader(FlatShader, c.blendMode);
            material->alphaTest = c.alphaTest;
            material->flags = c.flags;  // materials cast shadows unless told otherwise
            RenderQueue* queues[3] = {&scene.opaqueQueue, &scene.alphaTestedQueue, &scene.blendedQueue};
            RenderQueue* chosen = scene.ChooseQueue(triangle, material);
            GL_CHECK(chosen == (c.expected < 0 ? nullptr : queues[c.expected]));
            GL_CHECK(scene.ChooseQueue(empty, material) == nullptr);
            scene.SubmitNoTransform(triangle, material);
            scene.SubmitNoTransform(empty, material);
            // With expected at -1 no index matches, so all three queues must be empty. Otherwise
            // the count of exactly 1 also proves that the empty batch added nothing.
            for (int q = 0; q < 3; ++q) GL_CHECK_EQ(queues[q]->entries.Num(), q == c.expected ? 1 : 0);
            // The test gives up its reference while the entry is still queued, so End runs without
            // the test keeping the material alive.
            material->Release();
            scene.End();
            for (RenderQueue* queue : queues) GL_CHECK_EQ(queue->entries.Num(), 0);
        }
        GL_CHECK_EQ(scene.opaqueQueue.sortMode, kSortVariantFrontToBack);
        GL_CHECK_EQ(scene.alphaTestedQueue.sortMode, kSortBackToFront);
        GL_CHECK_EQ(scene.blendedQueue.sortMode, kSortSubmission);
        // After all the submissions only the creator's reference may remain; a higher count would
        // mean a queue kept one past End.
        GL_CHECK_EQ(triangle->refCount, 1);
        triangle->Release();
        empty->Release();
        StopRenderer();
    }));
}

TEST_F(RenderFrameTest, PointLightsAreCulledByFogAndFrustum) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, true);
        RenderScene scene;
        scene.projection.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
        // With radius 1 around z = 50, the nearest point of the sphere is at z = 49. The light
        // behind, at z = -50, lies outside the frustum in every case.
        PointLight ahead(Vector4(0, 0, 50, 1), 1.0f);
        PointLight behind(Vector4(0, 0, -50, 1), 1.0f);
        DirectionalLight sun(Vector4(0, 0, 1, 0));
        scene.AddLight(&ahead);
        scene.AddLight(&behind);
        scene.AddLight(&sun);
        struct Case {
            bool fog;
            float fogEnd;
            int pointLights;
        };
        // Fog ending at 10 hides the light ahead because 49 is beyond it, but with fog off the
        // same end has no effect. An end of 49.5 keeps the light although its centre at 50 is past
        // the fog, so the radius must be taken into account.
        const Case cases[] = {{false, 10, 1}, {true, 10, 0}, {true, 49.5f, 1}};
        for (const Case& c : cases) {
            // Fog is set before Begin, so that the scene starts with the values of this case.
            scene.SetFogEnabled(c.fog);
            scene.SetFogRange(0, c.fogEnd);
            scene.Begin(Matrix4::Identity);
            GL_CHECK_EQ(scene.IsSphereVisible(ahead.GetTransform().position, 1.0f), c.pointLights == 1);
            scene.End();
            // The device's lists are still filled after End. They must be rebuilt for each scene,
            // not appended to, or the sun, added once, would be counted twice in the second case.
            GL_CHECK_EQ(CurrentRenderDevice->pointLights.Num(), c.pointLights);
            GL_CHECK_EQ(CurrentRenderDevice->directionalLights.Num(), 1);
            GL_CHECK_EQ(CurrentRenderDevice->fogEnabled, c.fog ? 1 : 0);
        }
        // The scene was given the addresses of local lights, which are destroyed before it because
        // they were declared later, so it has to let go of them first.
        scene.ClearLights();
        StopRenderer();
    }));
}
