// The environment library of the demo data and the two depth-of-field
// passes, drawn through the game's shaders in a real window and read back.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderParameter.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/PostEffects.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Window and render textures share this side length, so a pixel position means the same in each.
// The fixed sample columns 5 and 60 must stay inside the left and the right half.
constexpr int kSize = kGLTestWindowSize;

// Within two steps of the wanted channel values.
void CheckRgba(const char* what, const uint8_t* got, int r, int g, int b, int a) {
    // A negative wanted value leaves that channel unchecked, as the composite checks do for alpha.
    // The first channel that is off prints all four and ends the check.
    const int want[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c) {
        if (want[c] < 0) continue;
        if (std::abs(got[c] - want[c]) > 2) {
            std::printf("FAIL %s: %d %d %d %d, not %d %d %d %d\n", what, got[0], got[1], got[2], got[3], r, g, b, a);
            return;
        }
    }
}

// A scene over the target's pixels (x right, y down) for the test's own
// drawing, with depth from 0 (near) to 10.
template <typename Draw>
void DrawPixels(Draw draw) {
    // The projection is set before Begin, and draw runs between Begin and End, so its quads use
    // this scene's pixel coordinates.
    RenderScene scene;
    scene.projection.SetOrthographic(0.0f, static_cast<float>(kSize), 0.0f, static_cast<float>(kSize), 0.0f, 10.0f);
    scene.Begin(Matrix4::Identity);
    draw();
    scene.End();
}

// Reads from the framebuffer bound at the moment, so the depth target must still be attached. A
// failed read leaves -1, which no real depth can equal.
float DepthAt(int x, int y) {
    float depth = -1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

// The blur the depth shader makes of a window depth d (perspective near
// and far), clamped to 0..1, in 0..255.
int ExpectedAlpha(float d, float zNear, float zFar, float focus, float range) {
    // Undoes the perspective mapping: d 0 gives zNear and d 1 gives zFar. The blur then grows
    // evenly on both sides of the focus and reaches 1 at one range away from it.
    float distance = zNear * zFar / (zFar - d * (zFar - zNear));
    float blur = std::fabs(distance - focus) / range;
    return static_cast<int>(std::lround(255.0f * std::fmin(1.0f, blur)));
}

// A missing parameter is reported and ends the check before its values are touched.
void CheckParameter(const Material* material, const char* name, const float want[4]) {
    const ShaderParameter* parameter = material->parameters.Find(name);
    if (parameter == nullptr) {
        std::printf("FAIL no parameter %s\n", name);
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (std::fabs(parameter->value[i] - want[i]) > 1e-6f)
            std::printf("FAIL %s[%d] is %g, not %g\n", name, i, parameter->value[i], want[i]);
}

class PostEffectsTest : public DemoDataTest {};

}  // namespace

TEST_F(PostEffectsTest, TheDemoEnvironmentLibraryLoadsAtInitialisation) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // The library is set up inside the renderer's lifetime and shut down before StopRenderer.
        InitEnvironmentLibrary();
        EnvironmentEntry* far = GetEnvironment(0, 0, 0);
        EnvironmentEntry* near = GetEnvironment(0, 0, 1);
        GL_CHECK(far != nullptr && near != nullptr);
        // Every level of the main worlds has its sky and its near
        // environment, the retro worlds none.
        int missing = 0;
        for (int world = 0; world < 5; ++world)
            for (int level = 0; level < 20; ++level) {
                EnvironmentEntry* sky = GetEnvironment(world, level, 0);
                EnvironmentEntry* close = GetEnvironment(world, level, 1);
                // The null tests come first, so the names are compared only when both entries
                // exist. A level counts once in missing however many of its conditions fail.
                if (sky == nullptr || close == nullptr || sky->cameraNode == nullptr ||
                    std::strcmp(sky->sceneNode->GetName(), "sky") != 0 ||
                    std::strcmp(close->sceneNode->GetName(), "near") != 0) {
                    std::printf("FAIL world %d level %d has no sky or no near environment\n", world, level);
                    ++missing;
                }
            }
        GL_CHECK(missing == 0);
        // Each of these three calls steps one past the end in a single argument, level 20, world 5
        // and index 2, and must give null instead of a neighbouring entry.
        GL_CHECK(GetEnvironment(0, 20, 0) == nullptr);
        GL_CHECK(GetEnvironment(5, 0, 0) == nullptr);
        GL_CHECK(GetEnvironment(0, 0, 2) == nullptr);
        if (far != nullptr && near != nullptr) {
            GL_CHECK(std::strcmp(far->sceneNode->GetName(), "sky") == 0);
            GL_CHECK(far->cameraNode != nullptr && std::strcmp(far->cameraNode->GetName(), "skyCamera") == 0);
            // The two kinds differ in what they carry: the sky has a camera and no shadow light,
            // the near environment a shadow light and no camera.
            GL_CHECK(far->FindShadowLight() == nullptr);
            GL_CHECK(near->cameraNode == nullptr);
            RenderLight* sun = near->FindShadowLight();
            GL_CHECK(sun != nullptr && sun->GetKind() == kDirectionalLight);
            GL_CHECK(near->midDistance == 40.0f && near->focusZ == 0.0f && near->focusRange == 30.0f);
            // Nothing is checked afterwards; the step of a sixtieth only has to run without an
            // error.
            far->Animate(1.0f / 60.0f);
        }
        ShutdownEnvironmentLibrary();
        GL_CHECK(GetEnvironmentLibrary() == nullptr);
        StopRenderer();
    }));
}

// The depth pass turns each pixel's depth into its blur in alpha alone; the
// composite pass then draws the colour texture, blurred where its alpha is
// high, over the whole back buffer.
TEST_F(PostEffectsTest, BothPassesDrawTheirFullScreenQuad) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        InitEnvironmentLibrary();
        GLRenderDevice* device = CurrentGLRenderDevice();
        ColorRenderTexture* color = ColorRenderTexture::CreateDefault(kSize, kSize);
        DepthRenderTexture* depth = DepthRenderTexture::CreateDefault(kSize, kSize);
        ColorRenderTexture* source = ColorRenderTexture::CreateDefault(kSize, kSize);
        // With blending off the quad replaces what is below it, so the colour read back later is
        // exactly the packed one.
        Material* opaque = Material::CreateForShader(FlatShader, kBlendOff);
        opaque->SetCullMode(0);
        GL_CHECK(color != nullptr && depth != nullptr && source != nullptr);
        if (color == nullptr || depth == nullptr || source == nullptr) return;

        // The scene: the left half drawn halfway into the depth range, the
        // right half left at the far plane.
        RenderBeginFrame();
        device->SetColorTarget(0, color);
        device->SetDepthTarget(depth);
        device->SetViewport(0, 0, kSize, kSize);
        // Times 255 this is 51, 102, 153, 255, the same colour the quad gets. Both halves thus
        // start out equal but for their depth, and a difference in alpha can only come from the
        // depth pass.
        const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        device->SetClearColor(clear);
        device->Clear(kClearColor | kClearDepth);
        DrawPixels([&] {
            Matrix4 at;
            // Element 14 is the translation along z, here 5 of the projection's 0 to 10.
            at.m[14] = 5.0f;
            const float left[4] = {0.0f, 0.0f, kSize / 2.0f, static_cast<float>(kSize)};
            DrawQuad(at, left, opaque, PackColor(51, 102, 153, 255));
        });
        // Both depths are measured while the depth texture is still the target. The left one is
        // checked only loosely, because the measured value itself goes into ExpectedAlpha.
        const float dLeft = DepthAt(5, 30);
        const float dRight = DepthAt(60, 30);
        GL_CHECK(dLeft > 0.1f && dLeft < 0.9f);
        GL_CHECK(dRight == 1.0f);

        // The depth texture must be detached before the pass samples it, since reading a texture
        // that is also the current target is undefined in GL.
        device->SetDepthTarget(nullptr);
        TextureHandle* depthTexture = depth->GetTexture();
        // These values keep the blur below the clamp at every depth: distance 1 gives 59/80 and
        // distance 100 gives 40/80. The right half at depth 1 lies at distance 100, so its alpha
        // is 0.5 * 255 = 127.5, rounded to 128; a depth of 0.5 would lie at about 1.98 and give
        // 185.
        const float zNear = 1.0f, zFar = 100.0f, focus = 60.0f, range = 80.0f;
        SetDepthOfFieldParams(zNear, zFar, focus, range);
        RenderDepthToAlphaPass(depthTexture);
        // GetTexture hands out a reference that the caller gives back, here once the pass has
        // drawn with it.
        depthTexture->Release();
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        Image* image = color->ReadPixels();
        CheckRgba("left, colour kept", image->PixelAt(5, 30), 51, 102, 153,
                  ExpectedAlpha(dLeft, zNear, zFar, focus, range));
        CheckRgba("right, colour kept", image->PixelAt(60, 30), 51, 102, 153,
                  ExpectedAlpha(dRight, zNear, zFar, focus, range));
        delete image;

        Material* depthMaterial = GetDepthToAlphaMaterial();
        GL_CHECK(depthMaterial != nullptr);
        if (depthMaterial != nullptr) {
            GL_CHECK_EQ(depthMaterial->blendMode, 0);
            // Mask 8 belongs to the alpha-only write seen in the pixels above; the composite below
            // has 15 and writes colour too.
            GL_CHECK_EQ(depthMaterial->colorMask, 8);
            GL_CHECK_EQ(depthMaterial->depthTest, 0);
            GL_CHECK_EQ(depthMaterial->depthWrite, 1);
            GL_CHECK_EQ(depthMaterial->cullMode, 0);
            GL_CHECK_EQ(depthMaterial->textureCount, 1);
            GL_CHECK(depthMaterial->textures[0].sampler != nullptr &&
                     std::strcmp(depthMaterial->textures[0].sampler->samplerName, "depth") == 0);
            const float inverse[4] = {1.0f / kSize, 1.0f / kSize, 0.0f, 0.0f};
            CheckParameter(depthMaterial, "sInvScreenSize", inverse);
            // The range is stored as its reciprocal, 1/80 = 0.0125, and not as the 80 given to
            // SetDepthOfFieldParams.
            const float params[4] = {zNear, zFar, focus, 1.0f / range};
            CheckParameter(depthMaterial, "sDepthParams", params);
        }

        // The composite: red and in focus on the left, blue and blurred
        // (alpha 1) on the right.
        device->SetColorTarget(0, source);
        // Alpha 0 marks the cleared red as in focus; the blue half drawn next has alpha 255 and is
        // fully blurred.
        const float red[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        device->SetClearColor(red);
        device->Clear(kClearColor);
        DrawPixels(
            [&] { DrawRect(Matrix4::Identity, kSize / 2.0f, 0.0f, kSize / 2.0f, kSize, PackColor(0, 0, 255, 255)); });
        TextureHandle* colorTexture = source->GetTexture();
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        // Black occurs in neither half of the source, so a pixel the composite failed to cover
        // would show up in the checks below.
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        device->SetClearColor(black);
        device->Clear(kClearColor);
        RenderDepthOfFieldPass(colorTexture);
        colorTexture->Release();
        glFinish();
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        uint8_t rgba[4];
        glReadPixels(5, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        CheckRgba("far left", rgba, 255, 0, 0, -1);
        // The last red column touches the blue half but has alpha 0, so none of the blue may bleed
        // into it.
        glReadPixels(kSize / 2 - 1, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        CheckRgba("left of the edge, sharp", rgba, 255, 0, 0, -1);
        // Column 60 is fully blurred too, but must come out pure blue: the blur may not reach from
        // there to the red half.
        glReadPixels(60, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        CheckRgba("far right", rgba, 0, 0, 255, -1);
        // The first blue column has to take in red from across the edge. Unblurred it would read
        // 0, 0, 255 and fail the red bound of 40; the blue bound of 100 makes sure its own colour
        // is still there. Only lower bounds are used, so the exact blur weights stay open.
        glReadPixels(kSize / 2, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        if (rgba[0] < 40 || rgba[2] < 100)
            std::printf("FAIL right of the edge not blurred: %d %d %d\n", rgba[0], rgba[1], rgba[2]);
        RenderEndFrame();

        Material* composite = GetDepthOfFieldMaterial();
        GL_CHECK(composite != nullptr);
        if (composite != nullptr) {
            GL_CHECK_EQ(composite->blendMode, 0);
            GL_CHECK_EQ(composite->colorMask, 15);
            GL_CHECK_EQ(composite->depthTest, 0);
            GL_CHECK_EQ(composite->depthWrite, 1);
            GL_CHECK_EQ(composite->cullMode, 0);
            GL_CHECK(composite->textures[0].sampler != nullptr &&
                     std::strcmp(composite->textures[0].sampler->samplerName, "color") == 0);
            const float inverse[4] = {1.0f / kSize, 1.0f / kSize, 0.0f, 0.0f};
            CheckParameter(composite, "sInvScreenSize", inverse);
            // The composite takes its blur from the alpha the depth pass stored, so it has no need
            // of the depth parameters.
            GL_CHECK(composite->parameters.Find("sDepthParams") == nullptr);
        }

        // The material is reference counted and released, while the render textures belong to the
        // test and are deleted. Both happen before StopRenderer, as long as the renderer they were
        // made on is running.
        opaque->Release();
        delete source;
        delete depth;
        delete color;
        ShutdownEnvironmentLibrary();
        StopRenderer();
    }));
}
