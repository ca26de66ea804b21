// The view of a light's shadow pass, its shadow matrix, and a pass that
// draws casters into a depth target the light then keeps as its shadow map.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Image.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowPass.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Compares x, y and z within an absolute 1e-5 and ignores w, so it serves for directions and
// positions alike. The label names the camera column in a failure message.
void ExpectNear(const Vector4& v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

}  // namespace

// The expected basis follows from the direction d = (0, 0, -1). Its largest component is z, so the
// reference axis is (-1, 0, 0), and reference x d gives a = (0, -1, 0). The column b = (1, 0, 0)
// equals a x d and completes the frame.
TEST(ShadowViewTest, CubeUnderALightPointingDown) {
    DirectionalLight light(Vector4(0, 0, -1, 0));
    Matrix4 camera;
    Projection projection;
    ComputeShadowView(light, Vector4(-1, -1, -1, 1), Vector4(1, 1, 1, 1), camera, projection);
    ExpectNear(camera.GetColumn(0), 1, 0, 0, "b");
    ExpectNear(camera.GetColumn(1), 0, -1, 0, "a");
    ExpectNear(camera.GetColumn(2), 0, 0, -1, "d");
    // The eye stands one unit above the top of the box. The faces at z = 1 and z = -1 therefore
    // lie 1 and 3 units along d, which are the near and far planes expected below.
    ExpectNear(camera.GetColumn(3), 0, 0, 2, "eye");
    EXPECT_FLOAT_EQ(projection.left, -1);
    EXPECT_FLOAT_EQ(projection.right, 1);
    // Bottom is the larger of the two: this projection turns y over.
    EXPECT_FLOAT_EQ(projection.bottom, 1);
    EXPECT_FLOAT_EQ(projection.top, -1);
    EXPECT_FLOAT_EQ(projection.zNear, 1);
    EXPECT_FLOAT_EQ(projection.zFar, 3);
}

TEST(ShadowViewTest, ReferenceAxisFollowsTheLargestComponent) {
    struct Case {
        Vector4 direction;
        Vector4 reference;
    };
    // The sign of the largest component does not matter: -0.8 outweighs 0.6 and picks -z. When y
    // or z is largest the axis is -x. Either way the reference cannot be parallel to the
    // direction, which would make the cross product zero.
    const Case cases[] = {
        {Vector4(1, 0, 0, 0), Vector4(0, 0, -1, 0)},
        {Vector4(-0.8f, 0.6f, 0, 0), Vector4(0, 0, -1, 0)},
        {Vector4(0, 1, 0, 0), Vector4(-1, 0, 0, 0)},
        {Vector4(0.6f, 0, 0.8f, 0), Vector4(-1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        DirectionalLight light(c.direction);
        Matrix4 camera;
        Projection projection;
        ComputeShadowView(light, Vector4(-1, -1, -1, 1), Vector4(1, 1, 1, 1), camera, projection);
        // a = normalize(reference x d) is perpendicular to the reference axis.
        Vector4 a = camera.GetColumn(1);
        const Vector4& r = c.reference;
        // The dot product tells the two axes apart. For d = (-0.8, 0.6, 0) the expected axis gives
        // a = (0.6, 0.8, 0) and a product of 0, while -x would give (0, 0, -1) and a product of 1.
        EXPECT_NEAR(a.x * r.x + a.y * r.y + a.z * r.z, 0, 1e-5f) << c.direction.x << " " << c.direction.y;
        // A zero vector would pass the check above, so the length is checked too.
        EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 1, 1e-5f);
    }
}

TEST(ShadowViewTest, ShadowDepthSitsJustBelowTheHalfBias) {
    DirectionalLight light(Vector4(0, 0, -1, 0));
    Matrix4 camera;
    Projection projection;
    ComputeShadowView(light, Vector4(-1, -1, -1, 1), Vector4(1, 1, 1, 1), camera, projection);
    Matrix4 shadow;
    ComputeShadowMatrix(shadow, camera, projection);
    Matrix4 view;
    // The camera matrix places the light in the world. Its inverse takes world points into the
    // light's view, ready for the projection.
    Matrix4::InvertRigid(view, camera);
    Matrix4 clip;
    Matrix4::Multiply(clip, projection.matrix, view);
    const Vector4 points[] = {Vector4(0, 0, 0, 1), Vector4(1, -1, 1, 1), Vector4(-0.5f, 0.25f, -1, 1)};
    for (const Vector4& p : points) {
        // Elements are stored column by column, so m[12] to m[14] hold the translation, added
        // unscaled because w is 1. No divide follows, since a box-shaped projection leaves w at 1.
        float clipZ = clip.m[2] * p.x + clip.m[6] * p.y + clip.m[10] * p.z + clip.m[14];
        float clipX = clip.m[0] * p.x + clip.m[4] * p.y + clip.m[8] * p.z + clip.m[12];
        float clipY = clip.m[1] * p.x + clip.m[5] * p.y + clip.m[9] * p.z + clip.m[13];
        float z = shadow.m[2] * p.x + shadow.m[6] * p.y + shadow.m[10] * p.z + shadow.m[14];
        float u = shadow.m[0] * p.x + shadow.m[4] * p.y + shadow.m[8] * p.z + shadow.m[12];
        float v = shadow.m[1] * p.x + shadow.m[5] * p.y + shadow.m[9] * p.z + shadow.m[13];
        // The origin lies midway between near 1 and far 3, so its clip z is 0 and its shadow depth
        // 0.498. Moving a receiver slightly towards the light keeps a surface from being shadowed
        // by its own stored depth.
        EXPECT_NEAR(z, 0.5f * clipZ + 0.5f - 0.002f, 1e-5f);
        EXPECT_NEAR(u, 0.5f * clipX + 0.5f, 1e-5f);
        // v runs against clip y: clip y = 1 lands at v = 0, clip y = -1 at v = 1.
        EXPECT_NEAR(v, -0.5f * clipY + 0.5f, 1e-5f);
    }
}

TEST(ShadowPassTest, CastersFillTheDepthTargetThatBecomesTheShadowMap) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir temp;
    ASSERT_TRUE(WriteDemoData(temp.Path()));
    std::string dir = temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        GLRenderDevice* device = CurrentGLRenderDevice();
        ColorRenderTexture* color = ColorRenderTexture::CreateDefault(32, 32);
        DepthRenderTexture* depth = DepthRenderTexture::CreateDefault(32, 32);
        device->SetColorTarget(0, color);
        // Bound before the pass begins, because the pass draws into this target and the light's
        // map is later expected to be this target's texture.
        device->SetDepthTarget(depth);
        DirectionalLight light(Vector4(0, 0, -1, 0));
        light.SetShadowMapSize(32, 32);
        Material* caster = Material::CreateForShader(FlatShader, 0);
        caster->SetCullMode(0);
        Material* notCaster = Material::CreateForShader(FlatShader, 0);
        // With no flags set the material does not count as a caster.
        notCaster->flags = 0;

        RenderBeginFrame();
        light.BeginShadowPass(Vector4(-1, -1, -1, 1), Vector4(1, 1, 1, 1));
        // The pass makes ShadowScene the current scene, which is how the DrawQuad calls below
        // reach its queue without naming it.
        GL_CHECK(CurrentRenderScene == &ShadowScene);
        GL_CHECK_EQ(ShadowScene.view.shadowPass, 1);
        GL_CHECK_EQ(device->colorWriteMask, 0);
        // A caster square over the left half at z = 0 (depth 0.5 in the
        // light's box); a non-caster nearer the light is not drawn.
        Matrix4 atMiddle = Matrix4::Identity;
        // Rectangles are x, y, width, height: this one covers x from -1 to 0 and y from -1 to 1.
        const float left[4] = {-1, -1, 1, 2};
        DrawQuad(atMiddle, left, caster, PackColor(255, 255, 255, 255));
        // The same square mirrored in x, wound the other way: shadow passes
        // cull front faces, so one of the two is drawn whichever way the target turns.
        Matrix4 mirrored = Matrix4::Identity;
        mirrored.m[0] = -1;
        // Covers x from 0 to 1, which the mirroring turns into -1 to 0, the same place as the
        // first square.
        const float leftMirrored[4] = {0, -1, 1, 2};
        DrawQuad(mirrored, leftMirrored, caster, PackColor(255, 255, 255, 255));
        Matrix4 nearer = Matrix4::Identity;
        // At z = 0.5 the square is 1.5 units from the eye, a depth of (1.5 - 1) / (3 - 1) = 0.25.
        // It spans the whole map, so drawing it would upset both pixels read below.
        nearer.m[14] = 0.5f;
        const float all[4] = {-1, -1, 2, 2};
        DrawQuad(nearer, all, notCaster, PackColor(255, 255, 255, 255));
        // The two casters share one draw; the non-caster adds nothing to it.
        GL_CHECK_EQ(ShadowScene.opaqueQueue.entries.Num(), 1);
        // Two quads of four vertices make 8. The entry is read only if it exists, so a wrong count
        // is reported without an out-of-range access.
        if (ShadowScene.opaqueQueue.entries.Num() == 1)
            GL_CHECK_EQ(ShadowScene.opaqueQueue.entries[0].geometry->vertexCount, 8);
        light.EndShadowPass();
        GL_CHECK(CurrentRenderScene == nullptr);
        GL_CHECK_EQ(device->colorWriteMask, 15);
        GL_CHECK(light.HasShadowMap());

        Image* image = depth->ReadPixels();
        uint8_t casterDepth[4];
        uint8_t emptyDepth[4];
        image->GetPixel(casterDepth, 8, 16);  // b = x: the left half of the map
        image->GetPixel(emptyDepth, 24, 16);
        // Depth 0.5 is 127.5 in bytes, so rounding either way is accepted.
        GL_CHECK(casterDepth[0] >= 126 && casterDepth[0] <= 128);
        // An untouched pixel keeps the far depth of 1.0, read as 255.
        GL_CHECK_EQ(emptyDepth[0], 255);
        delete image;

        // Receivers: in an ordinary scene the light leads the device's
        // directional list with the depth texture as its map.
        GL_CHECK(light.GetShadowMap() != nullptr && light.GetShadowMap()->texture == depth->texture->texture);
        DirectionalLight plain(Vector4(1, 0, 0, 0));
        RenderScene scene;
        scene.AddLight(&plain);
        // Added second on purpose: finding it first in the device's list shows that a light with a
        // shadow map moves ahead of one without.
        scene.AddLight(&light);
        scene.Begin(Matrix4::Identity);
        GL_CHECK_EQ(scene.view.shadowPass, 0);
        GL_CHECK_EQ(scene.view.receiveShadows, 1);
        scene.End();
        GL_CHECK_EQ(device->directionalLights.Num(), 2);
        if (device->directionalLights.Num() == 2) GL_CHECK(device->directionalLights[0] == &light);
        scene.ClearLights();
        RenderEndFrame();

        // The map shares the depth target's texture, so the light lets go of it before the target
        // is deleted.
        light.ReleaseShadowMap();
        caster->Release();
        notCaster->Release();
        // The display's own buffers go back in first, so the device is not left pointing at
        // deleted targets.
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->SetDepthTarget(device->GetDisplay()->depthBuffer);
        delete color;
        delete depth;
        StopRenderer();
    }));
}
