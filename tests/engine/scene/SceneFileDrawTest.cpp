// Scenes written by the project's writer, against Mesa: model nodes built
// from their records (materials of their own on masked meshes, light masks,
// skeletons, attachment points, vertex weights) animating through their
// players, a scene with a model, a light and a camera drawing its lit box,
// and the demo scene loading by name.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "authoring/PackageTocWriter.h"
#include "authoring/ShaderFileWriter.h"
#include "engine/math/VertexWeightList.h"
#include "engine/render/Material.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoModels.h"

namespace {

class SceneFileDrawTest : public DemoDataTest {};

MaterialRecordDef FlatMaterial() {
    MaterialRecordDef material;
    material.shaderName = "flat.qzshader";
    return material;
}

// The demo box with a green-animated material on its mesh and a second
// material on no mesh, a two-bone skeleton whose pose puts the root at
// x = 3, two attachment points and two vertex weights.
SceneFileDef RiggedBox() {
    SceneFileDef def;
    def.models = {DemoModel()};
    def.lightMasks = {7};
    def.materials = {{"paint", {{0, 3}}, FlatMaterial(), 0}, {"spare", {}, FlatMaterial(), 0xFFFFFFFFu}};
    SceneSkeletonDef rig;
    rig.name = "rig";
    rig.anims = {{1, 11}};
    rig.bones.resize(2);
    rig.bones[1].parent = 0;
    rig.bones[1].rest[1] = 1.0f;
    def.skeletons = {rig};
    def.nodes = {PlainNode("top", -1), PlainNode("box", 0)};
    SceneModelNodeDef& model = def.nodes[1].model;
    def.nodes[1].type = 2;
    model.skeleton = 0;
    model.materials = {{0, {0}}, {1, {}}};
    model.attachments = {{"tip", 1, {0, 0, 1}, {0, 0, 0, 1}}, {"self", -1, {2, 0, 0}, {0, 0, 0, 1}}};
    model.hasVertexWeights = true;
    model.vertexWeights = {{{0}, {1.0f}}, {{0, 1}, {0.25f, 0.75f}}};

    def.hasAnimation = true;
    def.animation.curves = {ConstantCurve(0.0f), ConstantCurve(1.2f), ConstantCurve(-0.1f), ConstantCurve(1.0f),
                            ConstantCurve(3.0f)};
    AnimClipDef color = ClipOfType(2, "green");
    color.flags = kAnimClipAutoPlay | kAnimClipLoop;
    color.vector = {0, 1, 2, 3};
    AnimClipDef pose = ClipOfType(5, "shift");
    pose.flags = kAnimClipAutoPlay | kAnimClipLoop;
    AnimBoneDef root;
    root.track.position[0] = 4;
    AnimBoneDef tip;
    tip.parent = 0;
    tip.track.position[1] = 3;
    pose.bones = {root, tip};
    def.animation.clips = {color, pose};
    return def;
}

// A shader lit by one point light: the light's diffuse colour times the
// cosine at the surface, times the material's diffuse colour.
ShaderFileDef LitShader() {
    ShaderVariantDef variant;
    variant.name = "lit";
    variant.vertexName = "lit.vert";
    variant.vertexSource = R"(#version 120
uniform mat4 sLocalToProjMatrix;
uniform mat4 sLocalMatrixList[1];
uniform float sPositionScale;
uniform vec4 sPointLightPosList[1];
uniform vec4 sPointLightDiffuseList[1];
uniform int sNumPointLights;
attribute vec4 vPosition;
attribute vec3 vNormal;
varying vec3 fLight;
void main() {
    vec4 local = vec4(vPosition.xyz * sPositionScale, 1.0);
    gl_Position = sLocalToProjMatrix * local;
    vec3 world = (sLocalMatrixList[0] * local).xyz;
    vec3 normal = normalize(mat3(sLocalMatrixList[0]) * vNormal);
    vec3 toLight = normalize(sPointLightPosList[0].xyz - world);
    fLight = sNumPointLights > 0 ? sPointLightDiffuseList[0].rgb * max(dot(normal, toLight), 0.0) : vec3(0.0);
}
)";
    variant.fragmentName = "lit.frag";
    variant.fragmentSource = R"(#version 120
uniform vec3 sDiffuseColor;
varying vec3 fLight;
void main() {
    gl_FragColor = vec4(fLight * sDiffuseColor, 1.0);
}
)";
    variant.maxPointLights = 1;
    ShaderFileDef shader;
    shader.variants = {variant};
    return shader;
}

// The box at the origin on a white lit material, a red point light and the
// camera three units in front of it, both on the camera's side.
SceneFileDef LitBox() {
    SceneFileDef def;
    def.models = {DemoModel()};
    MaterialRecordDef lit;
    lit.shaderName = "lit.qzshader";
    def.materials = {{"lit", {}, lit, 0xFFFFFFFFu}};
    def.nodes = {PlainNode("top", -1), PlainNode("box", 0), PlainNode("light", 0), PlainNode("camera", 0)};
    def.nodes[1].type = 2;
    def.nodes[1].model.materials = {{0, {0}}};
    def.nodes[2].type = 3;
    def.nodes[2].flags = kSceneNodeHasTranslation;
    def.nodes[2].transform[2] = -3.0f;
    def.nodes[2].light.diffuse = 0xFF0000FFu;  // red
    def.nodes[2].light.rangeOrCone = 30.0f;
    def.nodes[3].type = 4;
    def.nodes[3].flags = kSceneNodeHasTranslation;
    def.nodes[3].transform[2] = -3.0f;
    def.nodes[3].camera.fovY = 1.0471976f;
    return def;
}

// Draws the tree from its camera node over a blue clear; the pixel at the
// centre and one at a corner into centre and corner.
void RenderFromCamera(SceneNode* top, uint8_t centre[4], uint8_t corner[4]) {
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    top->Update(0.0f);
    auto* camera = static_cast<SceneCameraNode*>(top->FindByName("camera"));
    RenderBeginFrame();
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float blue[4] = {0, 0, 1, 1};
    device->SetClearColor(blue);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    scene.projection = camera->projection;
    scene.SetAmbientColor(0, 0, 0, 1);
    scene.Begin(camera->GetUpdatedWorldMatrix());
    top->RenderSubtree();
    scene.End();
    device->Flush();
    static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const uint8_t* c = pixels + (32 * kGLTestWindowSize + 32) * 4;
    const uint8_t* k = pixels + (2 * kGLTestWindowSize + 2) * 4;
    for (int i = 0; i < 4; ++i) {
        centre[i] = c[i];
        corner[i] = k[i];
    }
    RenderEndFrame();
}

}  // namespace

TEST_F(SceneFileDrawTest, ModelNodesAreBuiltFromTheirRecords) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        std::string bytes = SceneBytes(RiggedBox());
        SceneResource* scene = LoadSceneBytes(bytes, "rigged.qzscn");
        PumpLoads();
        GL_CHECK(scene->IsReady());
        GL_CHECK_EQ(scene->models.Num(), 1);
        GL_CHECK_EQ(scene->materials.Num(), 2);
        GL_CHECK_EQ(scene->modelNodeRecords.Num(), 1);

        SceneNode* top = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());
        SceneNode* found = top->FindByName("box");
        GL_CHECK(found != nullptr && found->GetObjectType() == kSceneObjectModelNode);
        auto* box = static_cast<SceneModelNode*>(found);
        GL_CHECK_EQ(box->GetMaterialCount(), 2);
        Material* paint = box->GetMaterialEntry(0).material->GetMaterial();
        Material* spare = box->GetMaterialEntry(1).material->GetMaterial();
        // Materials of the node's own, the first on mesh 0, the second on none.
        GL_CHECK(paint != scene->materials[0] && spare != scene->materials[1]);
        GL_CHECK(box->GetModelInstance()->meshInstances[0].material == paint);
        GL_CHECK(!box->GetMaterialEntry(1).meshMask.IsSet(0));
        GL_CHECK_EQ(paint->lightMask, 7);
        GL_CHECK_EQ(box->GetMaterialEntry(0).material->GetLightMaskIndex(), 0);
        GL_CHECK_EQ(box->GetMaterialEntry(1).material->GetLightMaskIndex(), kSceneMaterialNoLightMask);
        GL_CHECK(box->FindMaterial("spare") == box->GetMaterialEntry(1).material);

        GL_CHECK_EQ(box->GetBoneCount(), 2);
        GL_CHECK_EQ(box->GetSkeleton()->bones[1].parent, 0u);
        GL_CHECK(box->GetVertexWeights() != nullptr && box->GetVertexWeights()->entries.Num() == 2);
        GL_CHECK_EQ(box->GetAttachmentPointCount(), 2);

        // The skeleton's pose and the material's colour play from the scene's animation.
        top->Update(0.1f);
        Matrix4 out;
        GL_CHECK(box->FindAttachment("tip", out));
        GL_CHECK(MatrixNear(out, Translation(3, 1, 1)));
        GL_CHECK(box->FindAttachment("self", out));
        GL_CHECK(MatrixNear(out, Translation(2, 0, 0)));
        Matrix4 untouched = Translation(9, 9, 9);
        GL_CHECK(!box->FindAttachment("hand", untouched));
        GL_CHECK(MatrixNear(untouched, Translation(9, 9, 9)));
        RenderBeginFrame();
        RenderScene frame;
        frame.Begin(Matrix4::Identity);
        top->RenderSubtree();
        frame.End();
        RenderEndFrame();
        GL_CHECK_EQ(paint->diffuseColor, 0xFF00FF00u);  // 1.2 packs as 255, -0.1 as 0
        GL_CHECK_EQ(spare->diffuseColor, 0xFFFFFFFFu);

        top->Release();
        scene->Release();
        StopRenderer();
    }));
}

TEST_F(SceneFileDrawTest, AWrittenSceneDrawsItsModelLitByItsLight) {
    std::string dir = m_temp.Path();
    std::string error;
    ASSERT_TRUE(WriteShaderFile(dir + "/Shaders/lit.qzshader", LitShader(), &error)) << error;
    ASSERT_TRUE(WriteSceneFile(dir + "/Scenes/lit.qzscn", LitBox(), &error)) << error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        SceneResource::RegisterType();
        auto* scene = static_cast<SceneResource*>(ResourceManager::LoadNow("Scenes/lit.qzscn"));
        PumpLoads();
        GL_CHECK(scene->IsReady());
        SceneNode* top = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());

        uint8_t centre[4];
        uint8_t corner[4];
        RenderFromCamera(top, centre, corner);
        GL_CHECK(centre[0] > 200);  // the face towards the red light
        GL_CHECK(centre[1] < 20 && centre[2] < 20);
        GL_CHECK(corner[2] == 255 && corner[0] == 0);  // the clear colour around it

        // Without its light the box is drawn unlit: black against the blue.
        top->FindByName("light")->SetHidden(true);
        RenderFromCamera(top, centre, corner);
        GL_CHECK(centre[0] < 20 && centre[1] < 20 && centre[2] < 20);
        GL_CHECK_EQ(corner[2], 255);

        top->Release();
        scene->Release();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}

TEST_F(SceneFileDrawTest, TheDemoSceneLoadsByNameAndDrawsItsBox) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        SceneResource::RegisterType();
        SceneResource* scene = SceneResource::Get("Scenes/demo.qzscn");
        scene->WaitUntilLoaded();
        PumpLoads();
        GL_CHECK(scene->IsReady());
        SceneNode* top = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());
        GL_CHECK_EQ(top->GetChildCount(), 3);
        const uint32_t types[] = {kSceneObjectModelNode, kSceneObjectLight, kSceneObjectCamera};
        for (int i = 0; i < 3 && i < top->GetChildCount(); ++i)
            GL_CHECK_EQ(top->GetChild(i)->GetObjectType(), types[i]);
        uint8_t centre[4];
        uint8_t corner[4];
        RenderFromCamera(top, centre, corner);
        GL_CHECK_EQ(centre[0], 255);  // the orange of the box's own material
        GL_CHECK(centre[1] > 120 && centre[1] < 136);
        GL_CHECK_EQ(corner[2], 255);
        top->Release();
        scene->Release();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
