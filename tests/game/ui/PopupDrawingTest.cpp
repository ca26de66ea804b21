// The players' popups as the in-game screen draws them: the colour ramp of a
// text popup over its life, where world-space popups land on the 1280 x 720
// screen, the rotated square, and images drawn through the renderer and read
// back (a screen-space image sized by its texture, a world-space one skipped
// behind the near distance).

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/CountdownTimer.h"
#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/math/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "game/ui/PopupDrawing.h"
#include "game/ui/ScreenDrawing.h"
#include "game/zavuzi/PlayerPopups.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }

// A camera at the origin looking along +z, 90 degrees high at 16:9.
Projection Lens() {
    Projection p;
    p.SetPerspective(1.5707964f, 16.0f / 9.0f, 1.0f, 100.0f);
    return p;
}

CountdownTimer Timer(float duration, float remaining) {
    CountdownTimer timer(remaining);
    timer.SetDuration(duration);
    return timer;
}

}  // namespace

TEST(PopupRamp, KeysAtEachFifthOfTheLifeAndTruncatedBlendsBetween) {
    struct Case {
        float age;
        uint32_t color;
    } cases[] = {
        {0.0f, Rgb(251, 218, 3)},    // spawned: yellow
        {0.1f, Rgb(253, 192, 21)},   // half way to orange, 21.5 truncated
        {0.2f, Rgb(255, 166, 40)},   // orange
        {0.25f, Rgb(202, 166, 72)},  // a quarter on to teal: 202, 166, 72.5
        {0.4f, Rgb(43, 166, 170)},   // teal
        {0.6f, Rgb(220, 108, 167)},  // pink
        {0.7f, Rgb(132, 75, 144)},   // half way to indigo
        {0.8f, Rgb(44, 43, 121)},    // indigo
        {0.9f, Rgb(147, 130, 62)},   // half way back to yellow
        {1.0f, Rgb(251, 218, 3)},    // its time out: yellow again
        {-0.5f, Rgb(251, 218, 3)},   // clamped
        {1.5f, Rgb(251, 218, 3)},
    };
    for (const Case& c : cases) {
        char want[12];
        char got[12];
        std::snprintf(want, sizeof want, "%08x", c.color);
        std::snprintf(got, sizeof got, "%08x", PopupRampColor(c.age));
        EXPECT_STREQ(got, want) << "age " << c.age;
    }
}

TEST(PopupRamp, TheAgeRunsFromSpawnToTheEndAndALifeOfNothingIsAtItsEnd) {
    struct Case {
        float duration;
        float remaining;
        float age;
    } cases[] = {
        {2.0f, 2.0f, 0.0f},
        {2.0f, 1.5f, 0.25f},
        {2.0f, 0.0f, 1.0f},
        {4.0f, 1.0f, 0.75f},
        // A lifetime of 0 or less, where remaining / duration would be a NaN
        // or infinite: the end colour.
        {0.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, 1.0f},
        {0.0f, 2.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f},
        // More time left than the lifetime: just spawned.
        {1.0f, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const float age = PopupAge(Timer(c.duration, c.remaining));
        EXPECT_EQ(age, c.age) << c.duration << " " << c.remaining;
    }
    EXPECT_EQ(PopupRampColor(PopupAge(Timer(0.0f, 0.0f))), Rgb(251, 218, 3));
    EXPECT_EQ(PopupRampColor(std::numeric_limits<float>::quiet_NaN()), Rgb(251, 218, 3));
}

TEST(PopupPlacement, WorldPointsLandOnTheScreenAndNothingNearerThanTheNearDistance) {
    const Projection lens = Lens();
    ScreenPoint at{};
    ASSERT_TRUE(ProjectPopupPoint(Matrix4::Identity, lens, Vector4(0, 0, 10, 0), &at));
    EXPECT_NEAR(at.x, 640.0f, 1e-3f);
    EXPECT_NEAR(at.y, 360.0f, 1e-3f);
    // A tenth of the half-extents right and up: x 704, y 324 (y grows downwards).
    ASSERT_TRUE(ProjectPopupPoint(Matrix4::Identity, lens, Vector4(1.7777778f, 1.0f, 10.0f, 0), &at));
    EXPECT_NEAR(at.x, 704.0f, 1e-3f);
    EXPECT_NEAR(at.y, 324.0f, 1e-3f);
    ScreenPoint untouched{-1.0f, -1.0f, -1.0f};
    EXPECT_FALSE(ProjectPopupPoint(Matrix4::Identity, lens, Vector4(0, 0, 0.5f, 0), &untouched));
    EXPECT_FALSE(ProjectPopupPoint(Matrix4::Identity, lens, Vector4(0, 0, -10.0f, 0), &untouched));
    EXPECT_EQ(untouched.x, -1.0f);

    // A camera moved to (5, 0, -10) sees the world point (5, 0, 0) at its centre.
    Matrix4 moved = Matrix4::Identity;
    moved.SetColumn(3, Vector4(5.0f, 0.0f, -10.0f, 1.0f));
    ASSERT_TRUE(ProjectPopupPoint(moved, lens, Vector4(5, 0, 0, 0), &at));
    EXPECT_NEAR(at.x, 640.0f, 1e-3f);

    // An image's half size: its size along the camera's right axis, on the screen.
    WorldImagePlacement image{};
    ASSERT_TRUE(PlaceWorldImage(Matrix4::Identity, lens, Vector4(0, 0, 10, 0), 1.7777778f, &image));
    EXPECT_NEAR(image.x, 640.0f, 1e-3f);
    EXPECT_NEAR(image.halfSize, 64.0f, 1e-3f);
    // Turned a quarter about y, the camera's right axis is -z of the world.
    Matrix4 turned;
    Matrix4::SetRotationY(turned, 1.5707964f);
    ASSERT_TRUE(PlaceWorldImage(turned, lens, Vector4(10, 0, 0, 0), 1.7777778f, &image));
    EXPECT_NEAR(image.halfSize, 64.0f, 1e-3f);
    EXPECT_FALSE(PlaceWorldImage(turned, lens, Vector4(0, 0, 10, 0), 1.0f, &image));
}

TEST(PopupPlacement, WorldTextSitsLeftAndAboveItsPoint) {
    const Projection lens = Lens();
    Transform camera;
    camera.SetIdentity();
    float at[2];
    WorldTextPosition(camera, lens.matrix, Vector4(0.375f, -0.75f, 10.0f, 0), at);
    EXPECT_NEAR(at[0], 640.0f, 1e-3f);
    EXPECT_NEAR(at[1], 360.0f, 1e-3f);
    WorldTextPosition(camera, lens.matrix, Vector4(0.375f + 1.7777778f, 0.25f, 10.0f, 0), at);
    EXPECT_NEAR(at[0], 704.0f, 1e-3f);
    EXPECT_NEAR(at[1], 324.0f, 1e-3f);
}

TEST(PopupPlacement, TheRotatedQuadTurnsByMinusTheAngleInTheCamerasOrientation) {
    Matrix4 m;
    RotatedQuadMatrix(m, Matrix4::Identity, 1.5707964f, Vector4(100, 50, 0.5f, 0));
    Vector4 corner;
    m.ProjectPoint(corner, Vector4(1, 0, 0, 0));
    EXPECT_NEAR(corner.x, 100.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 49.0f, 1e-5f);
    EXPECT_NEAR(corner.z, 0.5f, 1e-5f);

    // A camera turned and moved: its orientation applies, its position does not.
    Matrix4 camera;
    Matrix4::SetRotationY(camera, 0.5f);
    camera.SetColumn(3, Vector4(7, 8, 9, 1));
    RotatedQuadMatrix(m, camera, 0.0f, Vector4(1, 2, 3, 0));
    for (int column = 0; column < 3; ++column) {
        const Vector4 a = m.GetColumn(column);
        const Vector4 b = camera.GetColumn(column);
        EXPECT_NEAR(a.x, b.x, 1e-6f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
        EXPECT_NEAR(a.z, b.z, 1e-6f);
    }
    const Vector4 at = m.GetColumn(3);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);
}

namespace {

class PlayerPopupDrawTest : public DemoDataTest {};

// A popup of the list with an image and no text.
PlayerPopup ImagePopup(Material* image, const Vector4& position, float scale, bool world) {
    PlayerPopup popup;
    popup.player = 0;
    popup.lifetime = 1.0f;
    popup.angle = 0.0f;
    popup.text = "";
    popup.icon = image;
    popup.position = position;
    popup.scale = scale;
    popup.flag = world ? 1 : 0;
    popup.timer.Start(1.0f);
    return popup;
}

// The list drawn in the 2D popup scene of the 64 x 64 window (a pixel is 20
// x 11.25 logical units); true where a pixel is red.
struct RedMap {
    bool red[kGLTestWindowSize][kGLTestWindowSize];
};

RedMap DrawList(const DynArray<PlayerPopup>& list) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    {
        RenderScene scene;
        SetScreenProjection(scene.projection);
        scene.Begin(Matrix4::Identity);
        DrawPopupList(list, Matrix4::Identity, Lens());
        scene.End();
    }
    device->Flush();
    static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    RedMap map{};
    for (int row = 0; row < kGLTestWindowSize; ++row)
        for (int x = 0; x < kGLTestWindowSize; ++x) {
            const uint8_t* p = pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
            map.red[row][x] = p[0] > 200 && p[1] < 40 && p[2] < 40;
        }
    return map;
}

// The red pixels, as the box x0..x1-1, rows y0..y1-1; all -1 for none.
struct Box {
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
};
Box RedBox(const RedMap& map) {
    Box box;
    for (int row = 0; row < kGLTestWindowSize; ++row)
        for (int x = 0; x < kGLTestWindowSize; ++x) {
            if (!map.red[row][x]) continue;
            if (box.x0 < 0 || x < box.x0) box.x0 = x;
            if (box.y0 < 0 || row < box.y0) box.y0 = row;
            if (x + 1 > box.x1) box.x1 = x + 1;
            if (row + 1 > box.y1) box.y1 = row + 1;
        }
    return box;
}

}  // namespace

TEST_F(PlayerPopupDrawTest, ImagesAreSizedByTheirTextureAndSkippedBehindTheNearDistance) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        Image picture(32, 16, ImageFormat::Rgba8, true);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t* p = picture.PixelAt(x, y);
                p[0] = 255;
                p[1] = p[2] = 0;
                p[3] = 255;
            }
        TextureHandle* texture = TextureHandle::FromImage(picture);
        Material* image = Material::CreateFromTexture(texture, 0);
        texture->Release();

        struct Case {
            const char* what;
            PlayerPopup popup;
            Box box;
        } cases[] = {
            // 32 x 16 at scale 10 from (640, 360): 320 x 160 logical.
            {"screen space", ImagePopup(image, Vector4(640, 360, 0, 0), 10.0f, false), {32, 32, 48, 46}},
            // Half size 64 about the screen's centre: 576..704, 296..424.
            {"world space", ImagePopup(image, Vector4(0, 0, 10, 0), 1.7777778f, true), {29, 26, 35, 38}},
            {"world space behind the near distance", ImagePopup(image, Vector4(0, 0, 0.5f, 0), 1.0f, true), {}},
            {"no image", ImagePopup(nullptr, Vector4(640, 360, 0, 0), 10.0f, false), {}},
        };
        for (const Case& c : cases) {
            DynArray<PlayerPopup> list;
            list.Append(c.popup);
            const Box box = RedBox(DrawList(list));
            if (box.x0 != c.box.x0 || box.y0 != c.box.y0 || box.x1 != c.box.x1 || box.y1 != c.box.y1)
                std::printf("FAIL %s: red in %d..%d by %d..%d\n", c.what, box.x0, box.x1, box.y0, box.y1);
        }
        image->Release();
        StopRenderer();
    }));
}
