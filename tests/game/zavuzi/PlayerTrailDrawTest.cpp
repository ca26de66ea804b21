// The player trail drawn with the demo data: the costume's material, the
// mesh a render queues and when the player queues none, and the pixels of
// a frame with the ribbon in it.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/math/Vector3Ops.h"
#include "engine/math/VerletPoints.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerTrail.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

struct TrailVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TrailVertex) == 24, "the textured batch's vertex");

TrailVertex VertexOf(const PrimitiveBatch* batch, int index) {
    TrailVertex out;
    std::memcpy(&out, batch->vertices + index * 24, 24);
    return out;
}

// A player fixture on the demo data, which mkdata writes.
class PlayerTrailDrawTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_temp.Path()));
    }

    // In the child: the renderer, the character list and the demo runner in
    // costume 0, reset for a level and in the top mode for 24 frames.
    void StartRunner(Player& player) {
        StartRenderer(m_temp.Path(), false);
        CharacterAnimResource::RegisterType();
        LoadCharacterList();
        LinkPlayer(&player);
        player.SetCharacter(0, 0);
        player.SetCharacterResource(GetCostumeAnimationName(0, 0));
        PumpLoads();
        player.LoadCharacter();
        player.Reset(0.0f, 0.0f, kResetLevelLoad);
        // The run-in moves the runner back after the ribbon is laid out: lay
        // it out again where the runner stands.
        player.Reset(0.0f, 0.0f, kResetLevelLoad);
        GetPlayerMode(0)->level = 5;
        for (int i = 0; i < 24; ++i) player.UpdateTrail(1.0f / 60.0f);
        GL_CHECK_EQ(player.GetTrail().GetAlpha(), 192);
    }
    void StopRunner(Player& player) {
        player.ReleaseCharacter();
        player.ReleaseCharacterResource();
        UnloadCharacterList();
        CharacterAnimResource::UnregisterType();
        StopRenderer();
    }

    // In front of the middle of the cloth, 6 away, looking along +z at it.
    static Matrix4 CameraInFront(const VerletSystem& cloth) {
        Vector4 middle;
        for (int i = 0; i < cloth.count; ++i) middle = Add3(middle, cloth.current[i]);
        middle = Scale3(middle, 1.0f / static_cast<float>(cloth.count));
        Matrix4 camera = Matrix4::Identity;
        camera.SetColumn(3, Vector4(middle.x, middle.y, middle.z - 6.0f, 1));
        return camera;
    }

    TempDir m_temp;
};

}  // namespace

TEST_F(PlayerTrailDrawTest, TheMaterialIsTheTextureShaderWithTheCostumesTrailTextureAndBlendMode) {
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(m_temp.Path(), false);
        LoadCharacterList();
        for (int costume = 0; costume < 2; ++costume) {
            PlayerTrail trail;
            trail.SetMaterial(0, costume);
            Material* first = trail.GetMaterial();
            first->AddRef();
            trail.SetMaterial(0, costume);
            GL_CHECK_EQ(first->refCount, 1);  // the trail let go of its first one
            first->Release();

            const Material* material = trail.GetMaterial();
            GL_CHECK(material->shader == TextureShader);  // "texture.qzshader", loaded once
            GL_CHECK_EQ(material->blendMode, GetCostumeTrailBlendMode(0, costume));
            GL_CHECK_EQ(material->blendMode, 2);
            GL_CHECK_EQ(material->cullMode, 0);
            GL_CHECK_EQ(material->textureCount, 1);
            const MaterialTexture& slot = material->textures[0];
            GL_CHECK(slot.sampler != nullptr && std::strcmp(slot.sampler->samplerName, "color") == 0);
            TextureHandle* wanted = TextureHandle::FromName(GetCostumeTrailTextureName(0, costume));
            GL_CHECK(wanted != InvalidTextureHandle);  // mkdata wrote it
            GL_CHECK(slot.texture != nullptr && slot.texture->texture == wanted->texture);
            wanted->Release();
            GL_CHECK_EQ(slot.texture->refCount, 1);  // the slot's alone
            trail.ReleaseMaterial();
            GL_CHECK(trail.GetMaterial() == nullptr);
        }
        GL_CHECK(std::strcmp(GetCostumeTrailTextureName(0, 0), GetCostumeTrailTextureName(0, 1)) != 0);
        UnloadCharacterList();
        StopRenderer();
    }));
}

TEST_F(PlayerTrailDrawTest, TheMeshIsQueuedInPointOrderOnlyWhileTheRunnerShowsIt) {
    ExpectCleanGLRun(RunWithGL([&] {
        Player player(0);
        StartRunner(player);
        const VerletSystem* cloth = player.GetTrail().GetSimulation();
        RenderScene scene;
        scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);

        scene.Begin(Matrix4::Identity);
        player.RenderTrail();
        GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 1);
        if (scene.blendedQueue.entries.Num() == 1) {
            const RenderQueueEntry& entry = scene.blendedQueue.entries[0];
            const PrimitiveBatch* batch = entry.geometry;
            GL_CHECK(entry.material == player.GetTrail().GetMaterial());
            GL_CHECK_EQ(batch->kind, kBatchTextured);
            GL_CHECK_EQ(batch->primitiveType, kPrimitiveIndexedTriangles);
            GL_CHECK_EQ(batch->vertexCapacity, 400);
            GL_CHECK_EQ(batch->indexCapacity, 600);
            GL_CHECK_EQ(batch->vertexCount, 100);
            GL_CHECK_EQ(batch->indexCount, 456);
            int wrong = 0;
            for (int i = 0; i < 100; ++i) {
                const TrailVertex v = VertexOf(batch, i);
                const Vector4& p = cloth->current[i];
                const float u = 1.0f - static_cast<float>(i % 20) / 19.0f;
                const float vv = static_cast<float>(i / 20) * 0.25f;
                bool ok = v.x == p.x && v.y == p.y && v.z == p.z && v.color == 0xC0FFFFFFu;
                ok = ok && std::fabs(v.u - u) < 1e-6f && v.v == vv;
                if (!ok && wrong++ < 4)
                    std::printf("FAIL vertex %d: (%g, %g, %g) colour %08x uv %g %g\n", i, v.x, v.y, v.z, v.color, v.u,
                                v.v);
            }
            GL_CHECK_EQ(wrong, 0);
            // The first and last quads between rows, and every index on a vertex.
            const uint16_t first[6] = {0, 21, 1, 0, 20, 21};
            const uint16_t last[6] = {78, 99, 79, 78, 98, 99};
            for (int i = 0; i < 6; ++i) {
                GL_CHECK_EQ(batch->indexData[i], first[i]);
                GL_CHECK_EQ(batch->indexData[450 + i], last[i]);
            }
            int outside = 0;
            for (int i = 0; i < batch->indexCount; ++i) outside += batch->indexData[i] >= 100 ? 1 : 0;
            GL_CHECK_EQ(outside, 0);
        }
        scene.End();

        // Transported after a bonk and the cannon's two ends: not drawn.
        const int hidden[] = {3, 27, 28};
        for (int state : hidden) {
            player.SetMoveState(state);
            scene.Begin(Matrix4::Identity);
            player.RenderTrail();
            if (scene.blendedQueue.entries.Num() != 0) std::printf("FAIL drawn in move state %d\n", state);
            scene.End();
        }
        player.SetMoveState(2);
        // Faded out below the top mode: nothing at alpha 0.
        GetPlayerMode(0)->level = 4;
        for (int i = 0; i < 24; ++i) player.UpdateTrail(1.0f / 60.0f);
        scene.Begin(Matrix4::Identity);
        player.RenderTrail();
        GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 0);
        scene.End();
        // Back at full alpha, but without an animation.
        GetPlayerMode(0)->level = 5;
        for (int i = 0; i < 24; ++i) player.UpdateTrail(1.0f / 60.0f);
        player.ReleaseCharacter();
        scene.Begin(Matrix4::Identity);
        player.RenderTrail();
        GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 0);
        scene.End();
        StopRunner(player);
    }));
}

TEST_F(PlayerTrailDrawTest, AFrameWithTheRibbonShowsItsPixels) {
    ExpectCleanGLRun(RunWithGL([&] {
        Player player(0);
        StartRunner(player);
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        const VerletSystem& cloth = *player.GetTrail().GetSimulation();
        RenderScene scene;
        scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
        const Matrix4 camera = CameraInFront(cloth);

        // The middle of the quad between rows 1 and 3 and columns 1 and 3,
        // near the pin, where the texture is nearly opaque.
        const Vector4 spot = Scale3(Add3(cloth.current[21], cloth.current[63]), 0.5f);
        auto drawFrame = [&](int moveState, uint8_t out[4]) {
            player.SetMoveState(moveState);
            RenderBeginFrame();
            device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
            const float black[4] = {0, 0, 0, 1};
            device->SetClearColor(black);
            device->Clear(kClearColor | kClearDepth);
            scene.Begin(camera);
            float pixel[2] = {0, 0};
            GL_CHECK(scene.ProjectToScreen(spot, pixel));
            player.RenderTrail();
            scene.End();
            device->Flush();
            const int x = static_cast<int>(pixel[0]);
            const int y = kGLTestWindowSize - 1 - static_cast<int>(pixel[1]);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out);
            uint8_t corner[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
            GL_CHECK(corner[0] == 0 && corner[1] == 0 && corner[2] == 0);
            RenderEndFrame();
        };

        uint8_t shown[4];
        drawFrame(2, shown);
        // The demo costume's gold, added over black at three quarters alpha.
        if (!(shown[0] > 100 && shown[0] > shown[1] && shown[1] > shown[2]))
            std::printf("FAIL the ribbon's pixel is %d %d %d\n", shown[0], shown[1], shown[2]);
        uint8_t transported[4];
        drawFrame(3, transported);
        GL_CHECK(transported[0] == 0 && transported[1] == 0 && transported[2] == 0);
        StopRunner(player);
    }));
}

// A level's reset lays the ribbon out before the run-in takes the runner
// 15.9 back: until it is laid out again, the whole cloth hangs where the
// runner was, and the first frames would drag it across the view.
TEST_F(PlayerTrailDrawTest, LaidOutAgainTheRibbonHangsAtTheRunner) {
    ExpectCleanGLRun(RunWithGL([&] {
        Player player(0);
        StartRenderer(m_temp.Path(), false);
        CharacterAnimResource::RegisterType();
        LoadCharacterList();
        LinkPlayer(&player);
        player.SetCharacter(0, 0);
        player.SetCharacterResource(GetCostumeAnimationName(0, 0));
        PumpLoads();
        player.LoadCharacter();
        player.SetPosition(40.0f, 0.0f, 0.0f);
        player.Reset(40.0f, 0.0f, kResetLevelLoad);
        const VerletSystem* cloth = player.GetTrail().GetSimulation();
        GL_CHECK(cloth != nullptr);
        if (cloth != nullptr) {
            const float runner = player.GetPosition().x;
            GL_CHECK(std::fabs(runner - (40.0f - 15.9f)) < 0.01f);
            // Pinned at the model's anchors: row 0's first point.
            GL_CHECK(std::fabs(cloth->current[0].x - runner) > 10.0f);
            player.LayOutTrail();
            GL_CHECK(std::fabs(cloth->current[0].x - runner) < 2.0f);
            // Each row trails behind its pin, the fade untouched.
            GL_CHECK(std::fabs(cloth->current[19].x - (cloth->current[0].x - 19 * kTrailPointSpacing)) < 1e-4f);
            GL_CHECK_EQ(player.GetTrail().GetAlpha(), 0);
            GL_CHECK_EQ(player.GetTrail().GetMaxAlpha(), 192);
        }
        StopRunner(player);
    }));
}
