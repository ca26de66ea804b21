// Models against Mesa: the demo model loads and draws, a skinned model with
// bones and a silhouette loads with its shadow geometry and bindings,
// instances submit rigid and skinned parts (and skip what a shadow pass
// cannot draw), and CPU skinning moves weighted vertices.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/CpuSkinning.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/engine/render/ModelFixture.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class ModelDrawTest : public DemoDataTest {};

// Built from the bytes on a transient id, as a model file would be.
ModelResource* LoadModel(const ModelFileDef& def) {
    static std::string bytes;
    bytes = BuildModelBytes(def);
    ScopedResourceId scope("skinned.qzmod", kModelResourceType, kScopedResourceIdTransient);
    ModelResource* model = new ModelResource(scope.Get());
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    model->LoadFromMemory(data, data, bytes.size(), "skinned.qzmod");
    return model;
}

// The camera at the origin looking along +z.
void BeginScene(RenderScene& scene) {
    scene.projection.SetPerspective(kPi / 3, 1.0f, 0.5f, 50.0f);
    scene.Begin(Matrix4::Identity);
}

Matrix4 Translation(float x, float y, float z) {
    Matrix4 m = Matrix4::Identity;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

bool SameMatrix(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    return true;
}

// Vertex v's three floats at offset of a locked buffer.
void ReadVertex(VertexBuffer* buffer, int v, int offset, float out[3]) {
    std::memcpy(out, buffer->data + v * buffer->declaration->stride + offset, 12);
}

}  // namespace

TEST_F(ModelDrawTest, DemoModelLoadsAndDrawsItsBox) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        auto* model = static_cast<ModelResource*>(ResourceManager::LoadNow("Models/demo.qzmod"));
        GL_CHECK(model != nullptr && model->loaded);
        GL_CHECK_EQ(model->meshes.Num(), 1);
        GL_CHECK_EQ(model->meshes[0].parts.Num(), 1);
        const ModelPart& part = model->meshes[0].parts[0];
        GL_CHECK_EQ(part.geometry->vertexBuffer->vertexCount, 24);
        GL_CHECK_EQ(part.geometry->indexBuffer->indexCount, 36);
        GL_CHECK(part.binding != nullptr);
        GL_CHECK(model->meshes[0].material == model->materials[0]);
        ModelInstance* instance = ModelInstance::Create(model);
        GL_CHECK_EQ(instance->GetVertexCount(), 24);
        GL_CHECK_EQ(instance->GetTriangleCount(), 12);

        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        RenderBeginFrame();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        BeginScene(scene);
        instance->Draw(Translation(0, 0, 3));
        instance->Draw(Translation(0, 0, 80));  // beyond the far distance: not submitted
        GL_CHECK_EQ(scene.opaqueQueue.entries.Num(), 1);
        scene.End();
        device->Flush();
        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        const uint8_t* center = pixels + (32 * kGLTestWindowSize + 32) * 4;
        const uint8_t* corner = pixels + (2 * kGLTestWindowSize + 2) * 4;
        GL_CHECK_EQ(center[0], 255);
        GL_CHECK(center[1] > 120 && center[1] < 136);
        GL_CHECK(center[2] > 24 && center[2] < 40);
        GL_CHECK_EQ(corner[0] + corner[1] + corner[2], 0);
        RenderEndFrame();

        delete instance;
        model->Release();
        StopRenderer();
    }));
}

TEST_F(ModelDrawTest, SkinnedModelLoadsWithShadowGeometryAndBindings) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        int flatReferences = DefaultFlatMaterial->refCount;
        ModelFileDef def = SkinnedModelDef();
        def.meshes.push_back(def.meshes[1]);
        def.meshes[2].material = -1;
        ModelResource* model = LoadModel(def);
        GL_CHECK(model->loaded);
        GL_CHECK_EQ(model->materials.Num(), 2);
        GL_CHECK_EQ(model->meshes.Num(), 3);
        GL_CHECK_EQ(model->GetBoneCount(), 2);
        GL_CHECK(model->silhouette != nullptr);

        // Material 0 casts shadows: a copy of position and influences only,
        // sharing the part's index buffer.
        const ModelPart& skinned = model->meshes[0].parts[0];
        GL_CHECK(skinned.geometry->vertexBuffer->HasBlendIndices());
        GL_CHECK(skinned.shadowGeometry != nullptr);
        GL_CHECK(skinned.shadowBinding != nullptr);
        GL_CHECK(skinned.binding != nullptr);
        if (skinned.shadowGeometry != nullptr) {
            const VertexDeclaration* shadow = skinned.shadowGeometry->declaration;
            GL_CHECK_EQ(shadow->elements.Num(), 3);
            GL_CHECK(shadow->HasUsage(kVertexUsagePosition) && shadow->HasUsage(kVertexUsageIndices) &&
                     shadow->HasUsage(kVertexUsageWeights));
            GL_CHECK(skinned.shadowGeometry->indexBuffer == skinned.geometry->indexBuffer);
        }
        GL_CHECK_EQ(skinned.boneIndices.Num(), 2);
        GL_CHECK_EQ(skinned.boneIndices[1], 1);

        // Material 1 does not: no shadow geometry, no shadow binding.
        const ModelPart& rigid = model->meshes[1].parts[0];
        GL_CHECK(rigid.shadowGeometry == nullptr);
        GL_CHECK(rigid.shadowBinding == nullptr);
        GL_CHECK(rigid.binding != nullptr);

        // Material index -1: the default flat material, no reference taken;
        // it casts shadows, so the part has a shadow copy.
        GL_CHECK(model->meshes[2].material == DefaultFlatMaterial);
        GL_CHECK_EQ(DefaultFlatMaterial->refCount, flatReferences);
        GL_CHECK(model->meshes[2].parts[0].shadowGeometry != nullptr);
        GL_CHECK(model->sizes[0] > 0);
        model->Release();
        GL_CHECK_EQ(DefaultFlatMaterial->refCount, flatReferences);
        StopRenderer();
    }));
}

TEST_F(ModelDrawTest, InstancesSubmitRigidAndSkinnedParts) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        ModelResource* model = LoadModel(SkinnedModelDef());
        ModelInstance* instance = ModelInstance::Create(model);
        GL_CHECK_EQ(instance->meshInstanceCount, 2);
        RenderBeginFrame();
        RenderScene scene;
        const RenderQueue& queue = scene.opaqueQueue;

        // Draw: the bind pose, every palette entry the world matrix.
        BeginScene(scene);
        Matrix4 world = Translation(0, 0, 5);
        instance->Draw(world);
        GL_CHECK_EQ(queue.entries.Num(), 2);
        for (const RenderQueueEntry& entry : queue.entries) {
            bool skinnedEntry = entry.geometry == model->meshes[0].parts[0].geometry;
            GL_CHECK_EQ(entry.matrixCount, skinnedEntry ? 2 : 1);
            for (int m = 0; m < entry.matrixCount; ++m)
                GL_CHECK(SameMatrix(queue.matrices[entry.firstMatrix + m], world));
        }
        scene.End();

        // DrawSkinned: bone matrix times inverse bind; the rigid part on
        // bone 1 takes its palette entry. A hidden mesh is not submitted.
        BeginScene(scene);
        Matrix4 bones[2] = {Translation(0, 0, 5), Translation(3, 1, 5)};
        instance->DrawSkinned(bones, 2);
        GL_CHECK_EQ(queue.entries.Num(), 2);
        for (const RenderQueueEntry& entry : queue.entries) {
            const Matrix4& last = queue.matrices[entry.firstMatrix + entry.matrixCount - 1];
            GL_CHECK(SameMatrix(last, Translation(3, 0, 5)));
        }
        instance->meshInstances[1].SetHidden(true);
        instance->DrawSkinned(bones, 2);
        instance->Draw(world);
        GL_CHECK_EQ(queue.entries.Num(), 4);
        instance->meshInstances[1].SetHidden(false);
        scene.End();

        // A shadow pass: mesh 1's material casts no shadows; given one that
        // does, its part still has no shadow geometry and is left out.
        BeginScene(scene);
        scene.SetShadowPass();
        instance->DrawSkinned(bones, 2);
        GL_CHECK_EQ(queue.entries.Num(), 1);
        GL_CHECK(queue.entries.Num() == 1 && queue.entries[0].geometry == model->meshes[0].parts[0].shadowGeometry);
        instance->meshInstances[1].SetMaterial(model->materials[0]);
        instance->DrawSkinned(bones, 2);
        instance->Draw(world);
        GL_CHECK_EQ(queue.entries.Num(), 3);
        scene.End();

        // Clones copy materials and hidden flags.
        instance->meshInstances[0].SetHidden(true);
        ModelInstance* clone = ModelInstance::Clone(*instance);
        GL_CHECK_EQ(clone->meshInstances[0].hidden, 1);
        GL_CHECK(clone->meshInstances[1].material == model->materials[0]);
        delete clone;
        RenderEndFrame();
        delete instance;
        model->Release();
        StopRenderer();
    }));
}

// Every vertex of the skinned quad is half on bone 0, half on bone 1.
TEST_F(ModelDrawTest, CpuSkinningBlendsWeightedVertices) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        ModelResource* model = LoadModel(SkinnedModelDef());
        BufferGeometry* source = model->meshes[0].parts[0].geometry;
        const Matrix4 palette[2] = {Translation(2, 0, 0), Translation(0, 2, 0)};
        const float expected[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};

        BufferGeometry* skinned = SkinGeometryOnCpu(source, palette, 2);
        GL_CHECK(skinned != nullptr);
        if (skinned != nullptr) {
            VertexBuffer* buffer = skinned->vertexBuffer;
            GL_CHECK(!buffer->declaration->HasUsage(kVertexUsageIndices));
            GL_CHECK(!buffer->declaration->HasUsage(kVertexUsageWeights));
            GL_CHECK_EQ(buffer->declaration->stride, 12);
            GL_CHECK(skinned->indexBuffer == source->indexBuffer);
            GL_CHECK(buffer->Lock(kLockRead) != nullptr);
            for (int v = 0; v < 4; ++v) {
                float p[3];
                ReadVertex(buffer, v, 0, p);
                GL_CHECK(std::fabs(p[0] - expected[v][0]) < 1e-5f && std::fabs(p[1] - expected[v][1]) < 1e-5f &&
                         std::fabs(p[2]) < 1e-5f);
            }
            buffer->Unlock();
            skinned->Release();
        }

        // An influence past the palette is left out: only bone 0's half remains.
        skinned = SkinGeometryOnCpu(source, palette, 1);
        if (skinned != nullptr) {
            GL_CHECK(skinned->vertexBuffer->Lock(kLockRead) != nullptr);
            float p[3];
            ReadVertex(skinned->vertexBuffer, 3, 0, p);
            GL_CHECK(std::fabs(p[0] - 1.5f) < 1e-5f && std::fabs(p[1] - 0.5f) < 1e-5f);
            skinned->vertexBuffer->Unlock();
            skinned->Release();
        }

        // Without shaders the scene queues a skinned copy without a transform.
        RenderBeginFrame();
        RenderScene scene;
        BeginScene(scene);
        CurrentRenderDevice->shadersDisabled = true;
        scene.SubmitSkinned(source, model->materials[0], palette, 2, nullptr);
        scene.SubmitSkinned(source, model->materials[0], palette, 1, nullptr);
        CurrentRenderDevice->shadersDisabled = false;
        const RenderQueue& queue = scene.opaqueQueue;
        GL_CHECK_EQ(queue.entries.Num(), 2);
        if (queue.entries.Num() == 2) {
            GL_CHECK(queue.entries[0].geometry != source);
            GL_CHECK_EQ(queue.entries[0].matrixCount, 0);
            GL_CHECK(queue.entries[1].geometry == source);  // one matrix: the palette form
            GL_CHECK_EQ(queue.entries[1].matrixCount, 1);
        }
        scene.End();
        RenderEndFrame();
        model->Release();
        StopRenderer();
    }));
}
