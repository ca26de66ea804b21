// Debug drawing of bodies, read back from a real window: boxes in their
// outline and fill colours, the origin marker, and nothing while debug
// drawing is off.

#include <GL/gl.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "PhysicsTestKit.h"
#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "game/tuning/TuningValues.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr uint32_t kFill = PackColor(0, 0, 255, 255);
constexpr uint32_t kOutline = PackColor(255, 0, 0, 255);
constexpr uint32_t kBlack = PackColor(0, 0, 0, 255);
constexpr uint32_t kWhite = PackColor(255, 255, 255, 255);
constexpr uint32_t kClear = PackColor(0, 64, 0, 255);

// A frame over the world rectangle centre +- half (y up) with draw() in it,
// then check() on its pixels before the frame ends.
template <typename Draw, typename Check>
void DrawFrame(b2Vec2 centre, float half, Draw draw, Check check) {
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    RenderBeginFrame();
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float clear[4] = {0.0f, 64.0f / 255.0f, 0.0f, 1.0f};
    device->SetClearColor(clear);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    scene.projection.SetOrthographic(centre.x - half, centre.x + half, centre.y + half, centre.y - half, -1, 1);
    scene.Begin(Matrix4::Identity);
    draw();
    scene.End();
    device->Flush();
    check();
    RenderEndFrame();
}

// The colour at world point p of the last frame over centre +- half.
uint32_t PixelAt(b2Vec2 centre, float half, b2Vec2 p) {
    int x = static_cast<int>((p.x - centre.x + half) / (2 * half) * kGLTestWindowSize);
    int y = static_cast<int>((p.y - centre.y + half) / (2 * half) * kGLTestWindowSize);
    uint8_t rgba[4];
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return PackColor(rgba[0], rgba[1], rgba[2], 255);
}

void CheckPixel(b2Vec2 centre, float half, b2Vec2 p, uint32_t want, const char* what) {
    uint32_t got = PixelAt(centre, half, p);
    if (got != want) std::printf("FAIL %s at (%g, %g): %08x, not %08x\n", what, p.x, p.y, got, want);
}

class PhysicsDebugDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(PhysicsDebugDrawTest, BodiesDrawInTheirColours) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        CreatePhysicsWorld();
        PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
        // A 2 by 2 box whose body origin is its left edge's middle.
        const PhysicsBox box{1.0f, 0.0f, 1.0f, 1.0f};
        b2Body* tile = GetPhysicsWorld()->CreateTileBody(b2Vec2(-1.0f, 0.0f), &box, 1, &tileData);
        auto drawTile = [&] { PhysicsWorld::DebugDrawBody(tile, kFill, kOutline); };

        Tuning::DebugEnable = true;
        const b2Vec2 whole(0.0f, 0.0f);
        DrawFrame(whole, 2.0f, drawTile, [&] {
            CheckPixel(whole, 2.0f, b2Vec2(0.3f, 0.3f), kFill, "inside");
            CheckPixel(whole, 2.0f, b2Vec2(0.96f, 0.5f), kOutline, "the right edge");
            CheckPixel(whole, 2.0f, b2Vec2(0.5f, -0.96f), kOutline, "the bottom edge");
            CheckPixel(whole, 2.0f, b2Vec2(1.5f, 0.0f), kClear, "outside");
        });
        // Close up on the origin: white inside black, then the box's edge.
        const b2Vec2 origin(-1.0f, 0.0f);
        DrawFrame(origin, 0.1f, drawTile, [&] {
            CheckPixel(origin, 0.1f, b2Vec2(-1.0f, 0.0f), kWhite, "the marker's middle");
            CheckPixel(origin, 0.1f, b2Vec2(-1.0f, 0.044f), kBlack, "the marker's rim");
            CheckPixel(origin, 0.1f, b2Vec2(-0.93f, 0.07f), kOutline, "beside the marker");
            CheckPixel(origin, 0.1f, b2Vec2(-1.07f, 0.0f), kClear, "left of the box");
        });

        // A player box goes through the given transform.
        ScriptedPlayer player(0);
        b2Body* body = GetPhysicsWorld()->CreateInactiveBox(0, b2Vec2(0.0f, 0.0f), PhysicsRect{-0.5f, 0.0f, 0.5f, 1.0f},
                                                            b2Vec2(0.0f, 0.5f), &player.bodyData);
        Transform moved(Vector4(1.0f, -1.5f, 0.0f, 0.0f), Quaternion());
        auto drawPlayer = [&] { PhysicsWorld::DebugDrawPlayerBody(body, &moved, kFill, kOutline); };
        DrawFrame(whole, 2.0f, drawPlayer, [&] {
            CheckPixel(whole, 2.0f, b2Vec2(1.0f, -1.0f), kFill, "the moved player box");
            CheckPixel(whole, 2.0f, b2Vec2(0.0f, 0.5f), kClear, "where the box would be unmoved");
        });
        // Its outline is 0.025 wide: close up on the right edge at x 1.5.
        const b2Vec2 edge(1.5f, -1.0f);
        DrawFrame(edge, 0.1f, drawPlayer, [&] {
            CheckPixel(edge, 0.1f, b2Vec2(1.46f, -1.0f), kFill, "inside the player box's edge");
            CheckPixel(edge, 0.1f, b2Vec2(1.49f, -1.0f), kOutline, "the player box's edge");
            CheckPixel(edge, 0.1f, b2Vec2(1.51f, -1.0f), kClear, "outside the player box");
        });

        Tuning::DebugEnable = false;
        DrawFrame(
            whole, 2.0f,
            [&] {
                PhysicsWorld::DebugDrawBody(tile, kFill, kOutline);
                PhysicsWorld::DebugDrawPlayerBody(body, &moved, kFill, kOutline);
            },
            [&] {
                for (float x = -1.75f; x < 2.0f; x += 0.5f)
                    for (float y = -1.75f; y < 2.0f; y += 0.5f)
                        CheckPixel(whole, 2.0f, b2Vec2(x, y), kClear, "debug drawing off");
            });

        DestroyPhysicsWorld();
        StopRenderer();
    }));
}
