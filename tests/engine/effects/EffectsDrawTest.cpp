// Effects in a render scene: the demo library with its materials, the
// quads a particle system writes, the batch split, alpha 0, and the view
// test that holds spawning back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsResource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/StandardShaders.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

struct ParticleVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

ParticleVertex VertexOf(const PrimitiveBatch* batch, int index) {
    ParticleVertex out;
    std::memcpy(&out, batch->vertices + index * 24, 24);
    return out;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

class EffectsDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(EffectsDrawTest, TheDemoLibraryDrawsWithItsMaterials) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        EffectsResource::RegisterType();
        EffectsResource* effects = static_cast<EffectsResource*>(ResourceManager::LoadNow("Effects/demo.qzefx"));
        PumpLoads();
        GL_CHECK(effects->IsReady());
        GL_CHECK_EQ(effects->materials.Num(), 1);
        GL_CHECK(effects->embeddedAnimation != nullptr);
        Material* additive = effects->materials[0];
        // The binding for particle vertices is made at load.
        GL_CHECK_EQ(additive->bindings.Num(), 1);
        GL_CHECK_EQ(additive->blendMode, 2);
        // Shader names are looked up in the shader directory: a name that
        // misses there draws with the error shader.
        GL_CHECK(additive->shader == TextureShader);

        int burstIndex = effects->FindEffect("Burst");
        int smokeIndex = effects->FindEffect("Smoke");
        GL_CHECK(burstIndex == 0 && smokeIndex == 1);
        EffectInstance* burst = effects->CreateInstance(burstIndex);
        EffectInstance* smoke = effects->CreateInstance(smokeIndex);
        GL_CHECK(burst->emitters[0]->particleSystem->material == additive);
        GL_CHECK(smoke->emitters[0]->particleSystem->material == DefaultFlatMaterial);
        effects->Release();  // the instances hold what they draw with

        RenderScene scene;
        scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
        // The identity camera looks along +z.
        burst->SetPosition(Vector4(0, 0, 10, 0));
        smoke->SetPosition(Vector4(1000, 0, 10, 0));
        burst->Reset();
        smoke->Reset();
        for (int frame = 0; frame < 3; ++frame) {
            burst->Update(1.0f / 30.0f);
            smoke->Update(1.0f / 30.0f);
            scene.Begin(Matrix4::Identity);
            burst->Render();
            smoke->Render();
            if (frame == 0) {
                // The ring's burst, and the smoke's first puff, though out of view.
                GL_CHECK_EQ(burst->emitters[0]->particleSystem->count, 12);
                GL_CHECK_EQ(smoke->emitters[0]->particleSystem->count, 1);
                GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 2);
            }
            scene.End();
        }
        GL_CHECK((burst->emitters[1]->state & kEmitterInView) != 0);
        GL_CHECK((smoke->emitters[0]->state & kEmitterInView) == 0);
        // In view the spray spawned; out of view the smoke made nothing more.
        GL_CHECK(burst->emitters[1]->particleSystem->count > 0);
        GL_CHECK_EQ(smoke->emitters[0]->particleSystem->count, 1);
        delete burst;
        delete smoke;
        EffectsResource::UnregisterType();
        StopRenderer();
    }));
}

TEST_F(EffectsDrawTest, ParticlesAreCameraFacingQuads) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        {
            ParticleSystem system("quads", 2, DefaultFlatMaterial);
            system.startSize[0] = 1.0f;
            system.endSize[0] = 3.0f;
            system.startSize[1] = 2.0f;
            system.endSize[1] = 6.0f;
            system.colors.Append(ParticleColorEntry{{10, 20, 30, 40}, {50, 60, 70, 80}});
            const float quarter = 1.57079633f;
            system.Spawn(Vector4(1, 2, 3, 0), Vector4(0, 0, 0, 0), quarter, 0.0f, 0.0f);
            system.Spawn(Vector4(0, 0, 0, 0), Vector4(0, 0, 0, 0), 0.0f, 0.0f, 0.0f);
            system.pool[0].t = 0.5f;

            // The camera turned a quarter about z: right is +y, up is -x.
            Matrix4 camera = Matrix4::Identity;
            camera.m[0] = 0;
            camera.m[1] = 1;
            camera.m[4] = -1;
            camera.m[5] = 0;
            RenderScene scene;
            scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
            scene.Begin(camera);
            system.Render();
            GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 1);
            if (scene.blendedQueue.entries.Num() == 1) {
                const PrimitiveBatch* batch = scene.blendedQueue.entries[0].geometry;
                GL_CHECK_EQ(batch->vertexCount, 8);
                GL_CHECK_EQ(batch->indexCount, 12);
                // Particle 0: half sizes 2 and 4 at t 0.5, turned a quarter:
                // A = 2 × up = (-2, 0, 0), B = -4 × right = (0, -4, 0).
                const float xs[4] = {1 + 2, 1 - 2, 1 + 2, 1 - 2};
                const float ys[4] = {2 - 4, 2 - 4, 2 + 4, 2 + 4};
                const float us[4] = {0, 1, 0, 1};
                const float vs[4] = {0, 0, 1, 1};
                for (int i = 0; i < 4; ++i) {
                    ParticleVertex v = VertexOf(batch, i);
                    GL_CHECK(Near(v.x, xs[i]) && Near(v.y, ys[i]) && Near(v.z, 3));
                    GL_CHECK_EQ(v.color, 30u | 40u << 8 | 50u << 16 | 60u << 24);
                    GL_CHECK(v.u == us[i] && v.v == vs[i]);
                }
                // Particle 1: A = 1 × right = (0, 1, 0), B = 2 × up = (-2, 0, 0).
                ParticleVertex first = VertexOf(batch, 4);
                GL_CHECK(Near(first.x, -2) && Near(first.y, -1));
                GL_CHECK_EQ(first.color, 10u | 20u << 8 | 30u << 16 | 40u << 24);
                const uint16_t expected[12] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
                for (int i = 0; i < 12; ++i) GL_CHECK_EQ(batch->indexData[i], expected[i]);
            }
            scene.End();

            // At alpha 0 nothing is drawn, though the particles keep moving.
            system.alpha = 0.0f;
            system.pool[1].velocity = Vector4(1, 0, 0, 0);
            scene.Begin(camera);
            system.Update(0.5f);
            system.Render();
            GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 0);
            // Particle 0 ends its life; particle 1 moves on into its place.
            GL_CHECK_EQ(system.count, 1);
            GL_CHECK(Near(system.pool[0].position.x, 0.5f));
            scene.End();
        }  // the system releases its material before the renderer stops
        StopRenderer();
    }));
}

TEST_F(EffectsDrawTest, LargePoolsAreSplitSoEveryIndexReachesItsVertex) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        const int particles = kParticlesPerBatch + 100;
        {
            ParticleSystem system("many", particles, DefaultFlatMaterial);
            for (int i = 0; i < particles; ++i)
                system.Spawn(Vector4(static_cast<float>(i), 0, -5, 0), Vector4(0, 0, 0, 0), 0.0f, 0.0f, 0.0f);
            RenderScene scene;
            scene.projection.SetPerspective(1.0f, 1.0f, 0.1f, 100.0f);
            scene.Begin(Matrix4::Identity);
            system.Render();
            GL_CHECK_EQ(scene.blendedQueue.entries.Num(), 2);
            if (scene.blendedQueue.entries.Num() == 2) {
                int vertices = 0;
                for (int b = 0; b < 2; ++b) {
                    const PrimitiveBatch* batch = scene.blendedQueue.entries[b].geometry;
                    int highest = 0;
                    for (int i = 0; i < batch->indexCount; ++i)
                        highest = batch->indexData[i] > highest ? batch->indexData[i] : highest;
                    GL_CHECK_EQ(highest, batch->vertexCount - 1);
                    vertices += batch->vertexCount;
                }
                GL_CHECK_EQ(vertices, 4 * particles);
            }
            scene.End();
        }
        StopRenderer();
    }));
}
