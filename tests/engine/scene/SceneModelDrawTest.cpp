// Model nodes against Mesa: a skinned model drawn through its node with the
// node's own animated material (read back from the screen), one skinning
// for repeated renders and another after a skeleton is set, mesh
// visibility, and a skeleton that does not fit the model drawn rigid.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimBinding.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "tests/engine/render/ModelFixture.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;

class SceneModelDrawTest : public DemoDataTest {};

// The two-bone model of the model tests: mesh 0 skinned on bones 0 and 1,
// mesh 1 rigid on bone 1, whose bind pose is one up.
ModelResource* LoadSkinnedModel() {
    static std::string bytes;
    bytes = BuildModelBytes(SkinnedModelDef());
    ScopedResourceId scope("skinned.qzmod", kModelResourceType, kScopedResourceIdTransient);
    ModelResource* model = new ModelResource(scope.Get());
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    model->LoadFromMemory(data, data, bytes.size(), "skinned.qzmod");
    return model;
}

// The bind pose of the model: the root, and one up from it.
SceneSkeleton* BindPoseSkeleton(int boneCount) {
    SceneSkeleton* skeleton = new SceneSkeleton("rig", boneCount);
    skeleton->AddBone(MoveBy(0.0f, 0.0f, 0.0f), kSceneBoneNoParent);
    for (int i = 1; i < boneCount; ++i) skeleton->AddBone(MoveBy(0.0f, 1.0f, 0.0f), static_cast<uint32_t>(i - 1));
    return skeleton;
}

// Clip 0: the colour (0, 1.2, -0.1, 1); clip 1: mesh 0 shown alone.
AnimFileDef DrawAnims() {
    AnimFileDef def;
    def.curves = {ConstantCurve(0.0f), ConstantCurve(1.2f), ConstantCurve(-0.1f), ConstantCurve(1.0f)};
    AnimClipDef color = ClipOfType(2, "green");
    color.vector = {0, 1, 2, 3};
    AnimClipDef meshes = ClipOfType(6, "first");
    meshes.sampled.valueSize = 64;
    meshes.sampled.frames = {0};
    meshes.sampled.endFrame = 100;
    meshes.sampled.values = std::string(1, '\x01') + std::string(63, '\0');
    def.clips = {color, meshes};
    return def;
}

// The camera at the origin looking along +z.
void BeginScene(RenderScene& scene) {
    scene.projection.SetPerspective(kPi / 3, 1.0f, 0.5f, 50.0f);
    scene.Begin(Matrix4::Identity);
}

bool SameMatrix(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    return true;
}

// Every matrix of every queued draw is expected.
bool AllMatricesAre(const RenderQueue& queue, const Matrix4& expected) {
    for (const RenderQueueEntry& entry : queue.entries)
        for (int m = 0; m < entry.matrixCount; ++m)
            if (!SameMatrix(queue.matrices[entry.firstMatrix + m], expected)) return false;
    return true;
}

// The matrix of the rigid mesh's draw: the palette entry of bone 1.
const Matrix4* RigidMatrix(const RenderQueue& queue, const ModelResource* model) {
    for (const RenderQueueEntry& entry : queue.entries)
        if (entry.geometry == model->meshes[1].parts[0].geometry) return &queue.matrices[entry.firstMatrix];
    return nullptr;
}

}  // namespace

TEST_F(SceneModelDrawTest, NodeSkinsOnceAndDrawsItsOwnAnimatedMaterial) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        AnimResource* anim = LoadAnimDef(DrawAnims());
        ModelResource* model = LoadSkinnedModel();
        SceneModelNode* node = new SceneModelNode("body", ModelInstance::Create(model));
        Material* material = model->materials[0]->Clone();
        material->SetCullMode(0);
        SceneMaterial* paint = new SceneMaterial("paint", material);
        material->Release();
        paint->AddAnimBinding(kAnimDiffuseColor)->Play(anim->clips[0]);
        BitArray both(kSceneMeshMaskBits);
        both.Set(0);
        both.Set(1);
        node->AddMaterial(paint, both);
        paint->Release();
        SceneSkeleton* skeleton = BindPoseSkeleton(2);
        node->SetSkeleton(skeleton);
        node->SetPosition(Vector4(-0.5f, -0.5f, 3.0f, 0.0f));
        const Matrix4 world = Translation(-0.5f, -0.5f, 3.0f);

        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        RenderBeginFrame();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        RenderScene scene;
        const RenderQueue& queue = scene.opaqueQueue;
        BeginScene(scene);
        node->RenderSubtree();
        // In the bind pose every palette entry is the node's world matrix.
        GL_CHECK_EQ(queue.entries.Num(), 2);
        GL_CHECK(AllMatricesAre(queue, world));
        for (const RenderQueueEntry& entry : queue.entries) GL_CHECK(entry.material == material);
        scene.End();
        device->Flush();
        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        const uint8_t* center = pixels + (32 * kGLTestWindowSize + 32) * 4;
        const uint8_t* corner = pixels + (2 * kGLTestWindowSize + 2) * 4;
        // 1.2 green clamps to full, -0.1 blue to none.
        GL_CHECK_EQ(center[0], 0);
        GL_CHECK_EQ(center[1], 255);
        GL_CHECK_EQ(center[2], 0);
        GL_CHECK_EQ(corner[0] + corner[1] + corner[2], 0);

        // Bone 1 moves up by one behind the cache's back: a second render
        // does not skin again, setting the skeleton does.
        skeleton->bones[1].rest.position.y = 2.0f;
        BeginScene(scene);
        node->RenderSubtree();
        GL_CHECK(AllMatricesAre(queue, world));
        scene.End();
        node->SetSkeleton(skeleton);
        BeginScene(scene);
        node->RenderSubtree();
        const Matrix4* rigid = RigidMatrix(queue, model);
        GL_CHECK(rigid != nullptr && SameMatrix(*rigid, Translation(-0.5f, 0.5f, 3.0f)));
        scene.End();

        // Mesh visibility: only mesh 0 is drawn.
        node->AddAnimBinding(kAnimMeshVisibility)->Play(anim->clips[1]);
        BeginScene(scene);
        node->RenderSubtree();
        GL_CHECK_EQ(queue.entries.Num(), 1);
        GL_CHECK(RigidMatrix(queue, model) == nullptr);
        scene.End();
        RenderEndFrame();

        skeleton->Release();
        node->Release();
        model->Release();
        anim->Release();
        StopRenderer();
    }));
}

TEST_F(SceneModelDrawTest, SkeletonThatDoesNotFitTheModelDrawsRigid) {
    std::string dir = m_temp.Path();
    ChildResult r = RunWithGL([&] {
        StartRenderer(dir, false);
        ModelResource* model = LoadSkinnedModel();
        SceneModelNode* node = new SceneModelNode("body", ModelInstance::Create(model));
        SceneSkeleton* skeleton = BindPoseSkeleton(3);
        skeleton->bones[0].rest.position.x = 4.0f;  // skinning would move the model
        node->SetSkeleton(skeleton);
        skeleton->Release();
        node->SetPosition(Vector4(0.0f, 0.0f, 5.0f, 0.0f));

        RenderBeginFrame();
        RenderScene scene;
        for (int pass = 0; pass < 2; ++pass) {
            BeginScene(scene);
            node->RenderSubtree();
            GL_CHECK_EQ(scene.opaqueQueue.entries.Num(), 2);
            GL_CHECK(AllMatricesAre(scene.opaqueQueue, Translation(0.0f, 0.0f, 5.0f)));
            scene.End();
        }
        RenderEndFrame();
        // The bone matrices stay the skeleton's own, for game code.
        GL_CHECK_EQ(node->GetBoneCount(), 3);
        GL_CHECK(SameMatrix(node->GetBoneMatrix(2), Translation(4.0f, 2.0f, 5.0f)));
        node->Release();
        model->Release();
        StopRenderer();
    });
    ExpectCleanGLRun(r);
    const std::string line = "SceneModelNode: body: skeleton rig has 3 bones, the model 2; drawn rigid";
    size_t first = r.out.find(line);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(line, first + 1), std::string::npos) << "logged more than once:\n" << r.out;
}
