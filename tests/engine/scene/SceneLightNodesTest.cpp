/*
 * Tests how light, camera and environment nodes are built from packed scene data and what they
 * hand to a render scene. Records are written with ByteWriter and parsed from a raw pointer, so
 * the order and width of the writes are the format under test. Rendering goes through the global
 * CurrentRenderScene: a test points it at a local RenderScene, calls RenderSubtree, reads the
 * scene and sets the global back to null. Nodes are reference counted and the tests release what
 * they create or clone. Fatal input runs in a child process.
 */
#include <gtest/gtest.h>

#include <string>

#include "authoring/ByteWriter.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/SceneCameraNode.h"
#include "engine/scene/SceneEnvironmentNode.h"
#include "engine/scene/SceneLight.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/ChildProcess.h"

namespace {

// One light record with defaults that a test overrides field by field. Colours are packed with red
// in the lowest byte and alpha in the highest, so 0x80FF0000 is blue 255 with alpha 128.
struct LightData {
    uint32_t diffuse = 0xFF0000FFu;   // opaque red
    uint32_t specular = 0x80FF0000u;  // blue, half alpha
    uint32_t shadow = 0xFF00FF00u;    // opaque green
    float intensity = 2.0f;
    float first = 0.0f;  // point range, spot cone
    float spotRange = 0.0f;
    float innerCone = 0.0f;
    uint8_t kind = 1;
    uint8_t castsShadow = 0;
    uint32_t mask = 6;

    // Packs the record into 36 bytes: three colours and four floats fill 0 to 27, kind is at 28,
    // the shadow flag at 29, two zero bytes pad, and the mask starts at 32.
    std::string Bytes() const {
        ByteWriter w;
        w.U32(diffuse);
        w.U32(specular);
        w.U32(shadow);
        w.F32(intensity);
        w.F32(first);
        w.F32(spotRange);
        w.F32(innerCone);
        w.U8(kind);
        w.U8(castsShadow);
        w.Zeros(2);
        w.U32(mask);
        return w.Data();
    }
};

// The pointer reaches into the string and owns nothing. Passing a temporary works because it lives
// until the end of the full expression, so the call has finished reading by then; the result must
// not be stored from a temporary.
const uint8_t* Data(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

TEST(SceneLightNode, LightDataMakeEachKindWithItsSettings) {
    LightData point;
    point.first = 15.0f;
    point.castsShadow = 1;
    RenderLight* light = SceneLight::CreateLightFromData(Data(point.Bytes()));
    ASSERT_EQ(light->GetKind(), kPointLight);
    EXPECT_EQ(static_cast<PointLight*>(light)->GetRange(), 15.0f);
    EXPECT_EQ(light->GetTransform().position, Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(light->GetDiffuseColor()[0], 1.0f);
    EXPECT_EQ(light->GetDiffuseColor()[1], 0.0f);
    EXPECT_EQ(light->GetIntensity(), 2.0f);
    EXPECT_EQ(light->GetSpecularColor()[2], 1.0f);
    // The alpha byte 0x80 is 128, so it reads as 128 / 255, slightly more than a half.
    EXPECT_FLOAT_EQ(light->GetSpecularColor()[3], 128.0f / 255.0f);
    EXPECT_EQ(light->GetShadowColor()[1], 1.0f);
    EXPECT_EQ(light->GetShadowColor()[0], 0.0f);
    EXPECT_EQ(light->GetLightMask(), 6);
    EXPECT_TRUE(light->CastsShadow());
    delete light;

    LightData spot;
    spot.kind = 2;
    // The same float that gave the point light its range is the cone here; the range of a spot
    // light comes from spotRange instead.
    spot.first = 0.7f;
    spot.spotRange = 20.0f;
    spot.innerCone = 0.9f;
    light = SceneLight::CreateLightFromData(Data(spot.Bytes()));
    ASSERT_EQ(light->GetKind(), kSpotLight);
    SpotLight* cone = static_cast<SpotLight*>(light);
    EXPECT_EQ(cone->GetRange(), 20.0f);
    EXPECT_EQ(cone->GetCone(), 0.7f);
    EXPECT_EQ(cone->GetInnerCone(), 0.9f);
    EXPECT_FALSE(light->CastsShadow());
    delete light;

    LightData directional;
    directional.kind = 3;
    light = SceneLight::CreateLightFromData(Data(directional.Bytes()));
    ASSERT_EQ(light->GetKind(), kDirectionalLight);
    // The record holds no direction, so a directional light starts out pointing straight down.
    EXPECT_NEAR(light->GetDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(light->GetDirection().y, -1.0f, 1e-6f);
    EXPECT_NEAR(light->GetDirection().z, 0.0f, 1e-6f);
    delete light;
    // The point light above cast shadows, so a count of zero shows that deleting a light takes it
    // out of the count.
    EXPECT_EQ(GetShadowCasterCount(), 0);
}

// Kinds 0 and 4 lie just outside the valid 1 to 3. The fatal error ends the process, hence the
// child, whose exit code and logged text are checked.
TEST(SceneLightNode, OtherLightKindsAreFatal) {
    for (int kind : {0, 4}) {
        ChildResult r = RunInChild([kind] {
            CreateLog(StdoutAndFileSink);
            LightData data;
            data.kind = static_cast<uint8_t>(kind);
            SceneLight::CreateLightFromData(Data(data.Bytes()));
        });
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_NE(r.out.find("SceneLight: invalid light type " + std::to_string(kind)), std::string::npos) << r.out;
    }
}

TEST(SceneLightNode, LightFollowsItsNodeButAHiddenOneAddsNoLight) {
    SceneNode* top = SceneNode::Create("top");
    top->SetPosition(Vector4(0.0f, 5.0f, 0.0f, 0.0f));
    SceneLight* node = SceneLight::Create("lamp", new PointLight(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 4.0f));
    top->AddChild(node);
    // The parent's reference now keeps the node alive, so the pointer stays usable until top is
    // released.
    node->Release();
    EXPECT_EQ(node->GetObjectType(), static_cast<uint32_t>(kSceneObjectLight));
    EXPECT_TRUE(node->SupportsAnimType(1) && node->SupportsAnimType(2) && !node->SupportsAnimType(3));

    node->SetPosition(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    // Hidden before the update on purpose: hiding stops the light from being added to the scene,
    // not from being moved. The node's (1, 0, 0) plus the parent's (0, 5, 0) gives (1, 5, 0), with
    // w set to 1.
    node->SetHidden(true);
    top->Update(0.1f);
    EXPECT_EQ(node->GetLight()->GetTransform().position, Vector4(1.0f, 5.0f, 0.0f, 1.0f))
        << "a hidden light still follows its node";

    RenderScene scene;
    CurrentRenderScene = &scene;
    top->RenderSubtree();
    EXPECT_EQ(scene.lights.Num(), 0);
    node->SetHidden(false);
    top->RenderSubtree();
    ASSERT_EQ(scene.lights.Num(), 1);
    EXPECT_EQ(scene.lights[0], node->GetLight());
    // The global must not keep pointing at the local scene once the test returns.
    CurrentRenderScene = nullptr;

    SceneLight* copy = node->Clone();
    EXPECT_STREQ(copy->GetName(), "lamp");
    EXPECT_NE(copy->GetLight(), node->GetLight());
    EXPECT_EQ(copy->GetLight()->GetKind(), kPointLight);
    EXPECT_EQ(static_cast<PointLight*>(copy->GetLight())->GetRange(), 4.0f);
    // The copy's light takes its place from an update. Without the parent's 5 in y, it lands at
    // (1, 0, 0).
    copy->Update(0.0f);
    EXPECT_EQ(copy->GetLight()->GetTransform().position, Vector4(1.0f, 0.0f, 0.0f, 1.0f))
        << "the copy sits at its own node, which has no parent";
    copy->Release();
    top->Release();
}

TEST(SceneCameraNodeTest, CameraDataChooseThePerspectiveOrOrthographicLens) {
    ByteWriter w;
    // In order: vertical field of view, aspect, the four orthographic bounds, near and far. The
    // perspective lens uses the first two and the last two, the orthographic one the last six.
    for (float value : {1.0f, 2.0f, -4.0f, 4.0f, -3.0f, 3.0f, 0.5f, 100.0f}) w.F32(value);
    w.U32(1);
    std::string perspective = w.Data();
    std::string orthographic = perspective;
    // Eight floats take 32 bytes, so this is the low byte of the flag that follows; clearing it
    // turns the 1 into 0 and selects the orthographic lens.
    orthographic[32] = 0;

    SceneCameraNode* camera = SceneCameraNode::Create("camera");
    EXPECT_EQ(camera->GetObjectType(), static_cast<uint32_t>(kSceneObjectCamera));
    camera->SetProjectionFromData(Data(perspective));
    Projection expected;
    expected.SetPerspective(1.0f, 2.0f, 0.5f, 100.0f);
    EXPECT_TRUE(MatrixNear(camera->projection.matrix, expected.matrix));
    EXPECT_EQ(camera->projection.fovY, 1.0f);

    camera->SetProjectionFromData(Data(orthographic));
    Projection flat;
    flat.SetOrthographic(-4.0f, 4.0f, -3.0f, 3.0f, 0.5f, 100.0f);
    EXPECT_TRUE(MatrixNear(camera->projection.matrix, flat.matrix));
    // An orthographic lens resets the field of view that the perspective data had left at 1.
    EXPECT_EQ(camera->projection.fovY, 0.0f);
    EXPECT_EQ(camera->projection.top, -3.0f) << "the stored fields go to the builder in their order";

    camera->SetPosition(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    SceneCameraNode* copy = camera->Clone();
    EXPECT_TRUE(MatrixNear(copy->projection.matrix, flat.matrix));
    EXPECT_TRUE(MatrixNear(copy->GetUpdatedWorldMatrix(), Translation(1.0f, 0.0f, 0.0f)));
    copy->Release();
    camera->Release();
}

// Packs a 16-byte environment record: ambient colour, fog colour, then fog start and end.
std::string EnvironmentData(float fogStart, float fogEnd) {
    ByteWriter w;
    w.U32(0xFF336699u);
    w.U32(0x80FFFFFFu);
    w.F32(fogStart);
    w.F32(fogEnd);
    return w.Data();
}

// Fog depends on the gap between start and end, not on their signs: -5 to 5 is on, 10 to 10 is
// off. Both distances are stored as given even when fog is off.
TEST(SceneEnvironmentNodeTest, FogIsOnOnlyWhenTheRangeIsOpen) {
    struct Case {
        float start;
        float end;
        bool fog;
    } cases[] = {
        {10.0f, 10.0f, false},
        {10.0f, 50.0f, true},
        {0.0f, 1e-7f, false},  // within the tolerance
        {-5.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        SceneEnvironmentNode* node = SceneEnvironmentNode::Create("env");
        node->SetFromData(Data(EnvironmentData(c.start, c.end)));
        EXPECT_EQ(node->fogEnabled != 0, c.fog) << c.start << " to " << c.end;
        EXPECT_EQ(node->fogStart, c.start);
        EXPECT_EQ(node->fogEnd, c.end);
        node->Release();
    }
}

TEST(SceneEnvironmentNodeTest, RenderHandsAmbientAndFogToTheScene) {
    SceneEnvironmentNode* node = SceneEnvironmentNode::Create("env");
    EXPECT_EQ(node->GetObjectType(), static_cast<uint32_t>(kSceneObjectEnvironment));
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float directional[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node->ambientColor[i], ambient[i]);
        EXPECT_EQ(node->directionalAmbientColor[i], directional[i]);
        EXPECT_EQ(node->fogColor[i], 0.0f);
    }
    EXPECT_EQ(node->fogEnabled, 0u);

    // Without fog the scene keeps its fog range and colour.
    RenderScene scene;
    // The scene starts with fog on and a range of its own, so the checks below can tell that the
    // node switched fog off but left the range alone.
    scene.SetFogEnabled(true);
    scene.SetFogRange(1.0f, 2.0f);
    CurrentRenderScene = &scene;
    node->RenderSubtree();
    EXPECT_EQ(scene.ambientColor[0], 0.2f);
    EXPECT_EQ(scene.directionalAmbientColor[3], 1.0f);
    EXPECT_EQ(scene.fogEnabled, 0);
    EXPECT_EQ(scene.fogEnd, 2.0f);

    node->SetFromData(Data(EnvironmentData(10.0f, 50.0f)));
    for (float value : node->directionalAmbientColor)
        EXPECT_EQ(value, 0.0f) << "file data clear the directional ambient";
    // From 0xFF336699 the lowest byte 0x99 is red and 0x33 is blue.
    EXPECT_FLOAT_EQ(node->ambientColor[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(node->ambientColor[2], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(node->fogColor[3], 0x80 / 255.0f);
    // The copy renders into the same scene, so the values found there show that it carries the
    // colours and fog of the original.
    SceneEnvironmentNode* copy = node->Clone();
    copy->RenderSubtree();
    EXPECT_EQ(scene.fogEnabled, 1);
    EXPECT_EQ(scene.fogStart, 10.0f);
    EXPECT_EQ(scene.fogEnd, 50.0f);
    EXPECT_FLOAT_EQ(scene.fogColor[3], 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(scene.ambientColor[0], 0x99 / 255.0f);
    EXPECT_EQ(scene.directionalAmbientColor[3], 0.0f);

    const float fog[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    copy->SetFog(false, fog, 3.0f, 4.0f);
    copy->SetAmbientColor(0.5f, 0.5f, 0.5f, 1.0f);
    copy->SetDirectionalAmbientColor(0.3f, 0.3f, 0.3f, 1.0f);
    // The new settings are made before hiding, so the scene's fog staying on shows that a hidden
    // node skips them; once shown again, the next render applies them all.
    copy->SetHidden(true);
    copy->RenderSubtree();
    EXPECT_EQ(scene.fogEnabled, 1) << "a hidden environment sets nothing";
    copy->SetHidden(false);
    copy->RenderSubtree();
    EXPECT_EQ(scene.fogEnabled, 0);
    EXPECT_EQ(scene.ambientColor[0], 0.5f);
    EXPECT_EQ(scene.directionalAmbientColor[0], 0.3f);
    CurrentRenderScene = nullptr;
    copy->Release();
    node->Release();
}

}  // namespace
