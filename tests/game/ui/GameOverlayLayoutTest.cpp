// The pieces of the in-game screen's drawing that are plain arithmetic: the
// shadow box from the camera and the light, and the developer read-out's
// key squares.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/ui/DebugPlayerInfo.h"
#include "game/ui/ShadowBox.h"

TEST(ShadowBox, TheCamerasViewOfTheFarPlaneWidenedTowardsTheLight) {
    struct Case {
        const char* what;
        Vector4 camera;
        float tanHalfFovY, aspect, lightX, lightY;
        float min[3], max[3];
    } cases[] = {
        // h = (10 - -5) x 0.5 = 7.5, w = 15; the light's x reaches 5 x 0.6
        // further on the low side, its -y 5 x 0.8 on the high side.
        {"light along +x and -y", {3, 2, -5, 1}, 0.5f, 2.0f, 0.6f, -0.8f, {-15, -5.5f, -5}, {18, 13.5f, 10}},
        {"light along -x and +y", {3, 2, -5, 1}, 0.5f, 2.0f, -0.6f, 0.8f, {-12, -9.5f, -5}, {21, 9.5f, 10}},
        // The light's reach is clamped to 5; the box starts no nearer than z -10.
        {"a long light, a far camera", {0, 0, -30, 1}, 0.25f, 1.0f, 3.0f, -2.0f, {-15, -10, -10}, {10, 15, 10}},
        {"straight down the view", {1, 1, 0, 1}, 1.0f, 1.0f, 0.0f, 0.0f, {-9, -9, 0}, {11, 11, 10}},
    };
    for (const Case& c : cases) {
        const ShadowBox box = ComputeShadowBox(c.camera, c.tanHalfFovY, c.aspect, c.lightX, c.lightY);
        EXPECT_FLOAT_EQ(box.min.x, c.min[0]) << c.what;
        EXPECT_FLOAT_EQ(box.min.y, c.min[1]) << c.what;
        EXPECT_FLOAT_EQ(box.min.z, c.min[2]) << c.what;
        EXPECT_FLOAT_EQ(box.max.x, c.max[0]) << c.what;
        EXPECT_FLOAT_EQ(box.max.y, c.max[1]) << c.what;
        EXPECT_FLOAT_EQ(box.max.z, c.max[2]) << c.what;
        EXPECT_EQ(box.min.w, 0.0f) << c.what;
        EXPECT_EQ(box.max.w, 0.0f) << c.what;
    }
}

TEST(DebugPlayerInfo, EachKeyHeldGetsAFramedSquareOneStepRightOfTheLast) {
    KeySquare squares[2 * kKeySquareBits];
    EXPECT_EQ(CollectKeySquares(0, 100, 50, squares), 0);

    // Keys 0, 2 and 6: their squares side by side from 16 in, in bit order.
    ASSERT_EQ(CollectKeySquares(0x45, 100, 50, squares), 6);
    struct Want {
        float x, y, size;
        uint32_t color;
    } want[] = {
        {117, 54, 18, 0xFF1B6972u}, {119, 56, 16, 0xFF03DAFBu},  // bit 0: 114, 105, 27 around 251, 218, 3
        {133, 54, 18, 0xFF5A561Du}, {135, 56, 16, 0xFFAAA62Bu},  // bit 2: 29, 86, 90 around 43, 166, 170
        {149, 54, 18, 0xFF000000u}, {151, 56, 16, 0xFFFFFFFFu},  // bit 6: black around white
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(squares[i].rect.x, want[i].x) << i;
        EXPECT_EQ(squares[i].rect.y, want[i].y) << i;
        EXPECT_EQ(squares[i].rect.width, want[i].size) << i;
        EXPECT_EQ(squares[i].rect.height, want[i].size) << i;
        EXPECT_EQ(squares[i].color, want[i].color) << i;
    }
    // All seven: bit 5 is white around black.
    ASSERT_EQ(CollectKeySquares(0x7F, 0, 0, squares), 14);
    EXPECT_EQ(squares[10].rect.x, 16.0f + 5 * 16.0f + 1.0f);
    EXPECT_EQ(squares[10].color, 0xFFFFFFFFu);
    EXPECT_EQ(squares[11].color, 0xFF000000u);
}
