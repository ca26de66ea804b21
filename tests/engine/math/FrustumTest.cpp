/*
 * Builds view volumes from projections, boxes and explicit extents, then checks their corners,
 * outward face normals and sphere culling. A sphere is rejected once it lies wholly beyond a face,
 * so most cases put one just inside or just outside a chosen plane. The perspective cases share
 * one camera helper, whose extents are easy to work out by hand. Setting a frustum up has to come
 * before any sphere query; an invalidated one rejects spheres of whatever size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Frustum.h"
#include "engine/math/Projection.h"

namespace {

// A camera looking along its -z axis (the OpenGL convention).
Projection CameraProjection(float signX = 1, float signY = 1, float signZ = -1) {
    Projection p;
    p.SetAxisSignX(signX);
    p.SetAxisSignY(signY);
    p.SetAxisSignZ(signZ);
    // A field of view of 90 degrees with aspect 1 makes the half width and half height equal to
    // the depth: 1 at the near plane and 100 at the far plane.
    p.SetPerspective(kPi / 2, 1.0f, 1.0f, 100.0f);
    return p;
}

TEST(Frustum, CameraFrustumFacesAndNormals) {
    Frustum f;
    // Start from the invalid state, so that valid == 1 below must come from SetFromProjection.
    f.Invalidate();
    f.SetFromProjection(Matrix4::Identity, CameraProjection());
    EXPECT_EQ(f.valid, 1);
    // Corner 0 is near, left and top; corner 7 is the opposite one: far, right and bottom.
    EXPECT_TRUE(Near3(f.corners[0], Vector4(-1, 1, -1, 0), 1e-6f));
    EXPECT_TRUE(Near3(f.corners[7], Vector4(100, -100, -100, 0), 1e-4f));

    struct Face {
        const char* name;
        Vector4 normal;
        float area;
    } faces[] = {
        {"near", Vector4(0, 0, 1, 0), 4.0f},
        {"left", Vector4(-1 / std::sqrt(2.0f), 0, 1 / std::sqrt(2.0f), 0), 0.0f},
        {"top", Vector4(0, 1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0), 0.0f},
        {"right", Vector4(1 / std::sqrt(2.0f), 0, 1 / std::sqrt(2.0f), 0), 0.0f},
        {"bottom", Vector4(0, -1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f), 0), 0.0f},
        {"far", Vector4(0, 0, -1, 0), 40000.0f},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Near3(f.planes[i], faces[i].normal, 1e-5f)) << faces[i].name;
        // The w of a plane holds the area of its face, not a distance: 2 × 2 = 4 for the near face
        // and 200 × 200 = 40000 for the far one. A zero in the table marks a sloping side whose
        // area is not checked.
        if (faces[i].area > 0.0f) {
            EXPECT_NEAR(f.planes[i].w, faces[i].area, faces[i].area * 1e-5f) << faces[i].name;
        }
    }

    Vector4 corners[4];
    // Face 3 is the right side. Its corners come back in order around the rim, 1, 5, 7, 3, so
    // neighbours in the array share an edge.
    f.GetFaceCorners(corners, 3);
    EXPECT_EQ(corners[0], f.corners[1]);
    EXPECT_EQ(corners[1], f.corners[5]);
    EXPECT_EQ(corners[2], f.corners[7]);
    EXPECT_EQ(corners[3], f.corners[3]);
}

TEST(Frustum, SphereTests) {
    Frustum f;
    f.SetFromProjection(Matrix4::Identity, CameraProjection());
    struct Case {
        const char* name;
        Vector4 center;
        float radius;
        bool visible;
    } cases[] = {
        {"ahead", Vector4(0, 0, -10, 0), 1.0f, true},
        {"behind", Vector4(0, 0, 10, 0), 1.0f, false},
        {"beyond the far plane", Vector4(0, 0, -102, 0), 1.0f, false},
        {"straddling the far plane", Vector4(0, 0, -100.5f, 0), 1.0f, true},
        {"far to the left", Vector4(-30, 0, -10, 0), 1.0f, false},
        {"straddling the near plane", Vector4(0, 0, -0.5f, 0), 1.0f, true},
    };
    // At depth 10 the left side is at x = -10, so a centre at x = -30 is 20 / sqrt(2), about 14.1,
    // from the slanted plane and well beyond a radius of 1. A centre 0.5 past the near or far
    // plane still reaches in.
    for (const Case& c : cases) EXPECT_EQ(f.IntersectsSphere(c.center, c.radius), c.visible) << c.name;

    // The camera matrix places the volume.
    Frustum moved;
    moved.SetFromProjection(Translation(100, 0, 0), CameraProjection());
    EXPECT_TRUE(moved.IntersectsSphere(Vector4(100, 0, -10, 0), 1.0f));
    // Relative to the moved camera this centre is at x = -100 with depth 10, far outside the left
    // side.
    EXPECT_FALSE(moved.IntersectsSphere(Vector4(0, 0, -10, 0), 1.0f));

    // A frustum that was only invalidated sees nothing.
    Frustum invalid;
    invalid.Invalidate();
    EXPECT_FALSE(invalid.IntersectsSphere(Vector4(0, 0, 0, 0), 1e6f));
}

TEST(Frustum, NormalsPointOutForEveryAxisSign) {
    for (float sx : {1.0f, -1.0f}) {
        for (float sy : {1.0f, -1.0f}) {
            for (float sz : {1.0f, -1.0f}) {
                // Flipping one axis mirrors the volume and reverses the winding of its corners, so
                // a normal taken from corner order alone would point inward for half of the
                // combinations. The sphere inside would then be rejected.
                Frustum f;
                f.SetFromProjection(Matrix4::Identity, CameraProjection(sx, sy, sz));
                // The camera looks along z·signZ.
                EXPECT_TRUE(f.IntersectsSphere(Vector4(3 * sx, -2 * sy, 10 * sz, 0), 0.5f))
                    << sx << " " << sy << " " << sz;
                EXPECT_FALSE(f.IntersectsSphere(Vector4(0, 0, -10 * sz, 0), 0.5f)) << sx << " " << sy << " " << sz;
                EXPECT_FALSE(f.IntersectsSphere(Vector4(40, 0, 10 * sz, 0), 0.5f)) << sx << " " << sy << " " << sz;
            }
        }
    }
}

TEST(Frustum, OrthographicVolumes) {
    // The screen projection (y downwards, z from 0 to 1) culls like any other.
    Projection screen;
    // The vertical arguments are top, then bottom: 0 and 720 give y downwards here, while 5 and -5
    // below give y up.
    screen.SetOrthographic(0, 1280, 0, 720, 0, 1);
    Frustum f;
    f.SetFromProjection(Matrix4::Identity, screen);
    EXPECT_TRUE(f.IntersectsSphere(Vector4(640, 360, 0.5f, 0), 0.1f));
    EXPECT_TRUE(f.IntersectsSphere(Vector4(5, 5, 0.5f, 0), 0.1f));
    // The centre is 10 units left of the edge at x = 0 with radius 1, so no part reaches the
    // screen.
    EXPECT_FALSE(f.IntersectsSphere(Vector4(-10, 360, 0.5f, 0), 1.0f));
    EXPECT_FALSE(f.IntersectsSphere(Vector4(640, 730, 0.5f, 0), 1.0f));

    // A 3D orthographic camera, y up, looking along -z.
    Projection ortho;
    ortho.SetAxisSignZ(-1.0f);
    ortho.SetOrthographic(-10, 10, 5, -5, 1, 50);
    f.SetFromProjection(Matrix4::Identity, ortho);
    EXPECT_TRUE(Near3(f.planes[0], Vector4(0, 0, 1, 0), 0.0f));
    EXPECT_TRUE(f.IntersectsSphere(Vector4(9, 4, -20, 0), 0.5f));
    // Depth 60 is 10 beyond the far plane at 50; in the next case y = 7 is 2 above the top at 5,
    // with radius 0.5.
    EXPECT_FALSE(f.IntersectsSphere(Vector4(0, 0, -60, 0), 0.5f));
    EXPECT_FALSE(f.IntersectsSphere(Vector4(0, 7, -20, 0), 0.5f));
}

TEST(Frustum, BoxBoundaryIsOutside) {
    Frustum f;
    f.SetFromBox(Matrix4::Identity, -1, 1, -1, 1, -1, 1, -1.0f);
    EXPECT_TRUE(Near3(f.planes[0], Vector4(0, 0, -1, 0), 0.0f));
    EXPECT_EQ(f.planes[0].w, 4.0f);
    // Centre exactly one radius beyond face 0 (z = -1): outside.
    EXPECT_FALSE(f.IntersectsSphere(Vector4(0, 0, -2, 0), 1.0f));
    // One step toward zero from -2 brings the sphere just across the plane at z = -1, so the
    // smallest possible change flips the answer.
    EXPECT_TRUE(f.IntersectsSphere(Vector4(0, 0, UlpsFrom(-2.0f, -1), 0), 1.0f));

    // A degenerate box has faces without area: zero normals, no NaN.
    f.SetFromBox(Matrix4::Identity, 0, 0, -1, 1, -1, 1, 1.0f);
    for (const Vector4& plane : f.planes) EXPECT_TRUE(std::isfinite(plane.x) && std::isfinite(plane.w));

    Frustum explicitExtents;
    // Half extents of 1 at z = -1 match the 90 degree camera, because tan(45°) = 1, so both routes
    // must give the same eight corners.
    explicitExtents.SetFromPerspective(Matrix4::Identity, 1, 1, -1, -100, -1.0f);
    Frustum fromProjection;
    fromProjection.SetFromProjection(Matrix4::Identity, CameraProjection());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Near3(explicitExtents.corners[i], fromProjection.corners[i], 1e-4f));
}

}  // namespace
