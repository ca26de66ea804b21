#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Projection.h"

namespace {

TEST(Projection, ConstructionAndAxisSigns) {
    Projection p;
    EXPECT_TRUE(NearM(p.matrix, Matrix4::Identity, 0.0f));
    EXPECT_EQ(p.fovY, 0.0f);
    EXPECT_EQ(p.zFar, 0.0f);
    EXPECT_EQ(p.signX, 1.0f);
    EXPECT_EQ(p.signY, 1.0f);
    EXPECT_EQ(p.signZ, 1.0f);

    p.SetAxisSignX(-0.0f);  // the sign bit decides
    EXPECT_EQ(p.signX, -1.0f);
    p.SetAxisSignY(-3.0f);
    EXPECT_EQ(p.signY, -1.0f);
    p.SetAxisSignY(0.0f);
    EXPECT_EQ(p.signY, 1.0f);
    EXPECT_TRUE(NearM(p.matrix, Matrix4::Identity, 0.0f)) << "X and Y wait for the next SetPerspective";
}

TEST(Projection, PerspectiveAndTheZSign) {
    Projection p;
    p.SetPerspective(kPi / 2, 1.0f, 1.0f, 100.0f);
    EXPECT_FLOAT_EQ(p.matrix(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(p.matrix(1, 1), 1.0f);
    EXPECT_EQ(p.matrix(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(p.matrix(2, 2), 101.0f / 99.0f);
    EXPECT_FLOAT_EQ(p.matrix(2, 3), -200.0f / 99.0f);
    EXPECT_EQ(p.matrix(3, 3), 0.0f);
    EXPECT_FLOAT_EQ(p.tanHalfFovY, 1.0f);
    EXPECT_FLOAT_EQ(p.right, 1.0f);
    EXPECT_FLOAT_EQ(p.left, -1.0f);
    EXPECT_FLOAT_EQ(p.top, 1.0f);
    EXPECT_FLOAT_EQ(p.bottom, -1.0f);

    // Changing the z sign negates column 2 at once; the same sign again does nothing.
    p.SetAxisSignZ(-1.0f);
    EXPECT_EQ(p.matrix(3, 2), -1.0f);
    EXPECT_FLOAT_EQ(p.matrix(2, 2), -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(p.matrix(2, 3), -200.0f / 99.0f);
    p.SetAxisSignZ(-5.0f);
    EXPECT_EQ(p.matrix(3, 2), -1.0f);

    // With z sign -1 it is the OpenGL perspective: looking along -z, clip
    // depth -1 at the near plane and +1 at the far plane.
    Projection gl;
    gl.SetAxisSignZ(-1.0f);
    gl.SetPerspective(1.0f, 16.0f / 9.0f, 0.5f, 200.0f);
    Vector4 clip;
    gl.matrix.ProjectPoint(clip, Vector4(0, 0, -0.5f, 0));
    EXPECT_NEAR(clip.z, -1.0f, 1e-5f);
    gl.matrix.ProjectPoint(clip, Vector4(0, 0, -200.0f, 0));
    EXPECT_NEAR(clip.z, 1.0f, 1e-5f);
    // The top-right corner of the near plane lands on clip (1, 1).
    gl.matrix.ProjectPoint(clip, Vector4(gl.right, gl.top, -0.5f, 0));
    EXPECT_NEAR(clip.x, 1.0f, 1e-5f);
    EXPECT_NEAR(clip.y, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(gl.right / gl.top, 16.0f / 9.0f);

    // A mirrored x sign mirrors the image and the extents.
    Projection mirrored;
    mirrored.SetAxisSignX(-1.0f);
    mirrored.SetPerspective(kPi / 2, 2.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(mirrored.matrix(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(mirrored.right, -2.0f);
    EXPECT_FLOAT_EQ(mirrored.left, 2.0f);
}

TEST(Projection, ScreenOrthographicGrowsDownwards) {
    Projection p;
    p.SetOrthographic(0, 1280, 0, 720, 0, 1);
    EXPECT_EQ(p.fovY, 0.0f);
    EXPECT_EQ(p.tanHalfFovY, 0.0f);
    EXPECT_FLOAT_EQ(p.aspect, 1280.0f / 720.0f);
    struct Case {
        Vector4 pixel;
        Vector4 clip;
    } cases[] = {
        {Vector4(0, 0, 0, 0), Vector4(-1, 1, -1, 0)},
        {Vector4(1280, 720, 1, 0), Vector4(1, -1, 1, 0)},
        {Vector4(640, 360, 0.5f, 0), Vector4(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Vector4 clip;
        p.matrix.ProjectPoint(clip, c.pixel);
        EXPECT_TRUE(Near3(clip, c.clip, 1e-6f)) << c.pixel.x << ", " << c.pixel.y;
    }
    EXPECT_EQ(p.matrix(3, 3), 1.0f);
    EXPECT_EQ(p.matrix(3, 2), 0.0f);

    // X and Y signs do not enter; the z sign does.
    Projection flipped;
    flipped.SetAxisSignX(-1.0f);
    flipped.SetAxisSignZ(-1.0f);
    flipped.SetOrthographic(0, 1280, 0, 720, 0, 1);
    EXPECT_EQ(flipped.matrix(0, 0), p.matrix(0, 0));
    EXPECT_EQ(flipped.matrix(2, 2), -p.matrix(2, 2));
}

}  // namespace
