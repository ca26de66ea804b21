/*
 * Checks sphere and box bounds against values worked out by hand: merging and growing spheres, ray
 * hits, and overlap of boxes placed by matrices. Two small builders make the shapes, and most
 * tests then walk a table of named cases, so a failure prints the name of its row. The ray tests
 * preset t to a marker value before each call, which shows whether the call wrote it. Both the
 * boolean result and the distance matter, since a hit can lie at t = 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"

namespace {

BoundingSphere Sphere(float x, float y, float z, float r) {
    BoundingSphere s;
    // The sphere travels as one vector: x, y, z are the centre and w is the radius, the same
    // packing that Get returns further down.
    s.Set(Vector4(x, y, z, r));
    return s;
}

BoundingBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    BoundingBox b;
    b.min = Vector4(x0, y0, z0, 0);
    b.max = Vector4(x1, y1, z1, 0);
    return b;
}

TEST(BoundingSphere, CombineAndGrow) {
    BoundingSphere spheres[] = {Sphere(-2, 0, 0, 1), Sphere(2, 0, 0, 0.5f), Sphere(0, 3, 0, 0.25f)};
    // A marker in the unused fourth component of the first centre; it can be told apart from the
    // radii and from zero when it turns up in the result.
    spheres[0].center.w = 9.0f;
    BoundingSphere out;
    BoundingSphere::FromSpheres(out, spheres, 3);
    // The centre is the mean of the three centres: ((-2 + 2 + 0) / 3, (0 + 0 + 3) / 3, 0) = (0, 1,
    // 0). The radii carry no weight in it.
    EXPECT_TRUE(Near3(out.center, Vector4(0, 1, 0, 0), 1e-6f));
    EXPECT_EQ(out.center.w, 9.0f) << "the first sphere's w is carried over";
    // From (0, 1, 0) the first sphere's centre is sqrt(4 + 1) away and its radius is 1, so its far
    // side needs sqrt(5) + 1. The others need less: sqrt(5) + 0.5 and 2 + 0.25.
    EXPECT_FLOAT_EQ(out.radius, std::sqrt(5.0f) + 1.0f);

    // out still holds the previous result here, so a radius of zero proves that an empty set
    // overwrites the output.
    BoundingSphere::FromSpheres(out, spheres, 0);
    EXPECT_EQ(out.radius, 0.0f) << "no spheres: the zero sphere";

    Vector4 packed;
    spheres[1].Get(packed);
    EXPECT_EQ(packed, Vector4(2, 0, 0, 0.5f));

    struct Case {
        const char* name;
        Vector4 point;
        Vector4 center;
        float radius;
    } cases[] = {
        {"point at the centre", Vector4(1, 1, 1, 0), Vector4(1, 1, 1, 0), 2.0f},
        {"point inside", Vector4(2, 1, 1, 0), Vector4(1, 1, 1, 0), 2.0f},
        {"point outside along +x", Vector4(7, 1, 1, 0), Vector4(3, 1, 1, 0), 4.0f},
    };
    // A point inside changes nothing. For the outside point at x = 7 the old sphere spans x = -1
    // to 3, so the new one spans -1 to 7: centre 3, radius 4. The far side of the old sphere stays
    // on the surface.
    for (const Case& c : cases) {
        BoundingSphere s = Sphere(1, 1, 1, 2);
        s.AddPoint(c.point);
        EXPECT_TRUE(Near3(s.center, c.center, 1e-6f)) << c.name;
        EXPECT_FLOAT_EQ(s.radius, c.radius) << c.name;
    }
    // A sphere of radius 0 takes a point at its centre without change and
    // then grows to hold a far one exactly on its surface.
    BoundingSphere s = Sphere(0, 0, 0, 0);
    s.AddPoint(Vector4(0, 0, 0, 0));
    EXPECT_EQ(s.radius, 0.0f);
    // The old sphere is the single point at the origin, so the new diameter is the distance 4,
    // giving centre y = 2 and radius 2.
    s.AddPoint(Vector4(0, 4, 0, 0));
    EXPECT_TRUE(Near3(s.center, Vector4(0, 2, 0, 0), 0.0f));
    EXPECT_EQ(s.radius, 2.0f);
}

TEST(BoundingSphere, RayHits) {
    // The distance is a multiple of the direction vector, which need not have unit length: from x
    // = -5 the surface at x = -1 is 4 away, so a direction of length 2 gives t = 2. A ray that
    // touches at a single point counts as a hit.
    const BoundingSphere unit = Sphere(0, 0, 0, 1);
    struct Case {
        const char* name;
        Vector4 origin;
        Vector4 direction;
        bool hit;
        float t;
    } cases[] = {
        {"from outside", Vector4(-5, 0, 0, 0), Vector4(1, 0, 0, 0), true, 4.0f},
        {"t in units of the direction", Vector4(-5, 0, 0, 0), Vector4(2, 0, 0, 0), true, 2.0f},
        {"from inside reports the exit", Vector4(0, 0, 0, 0), Vector4(0, 1, 0, 0), true, 1.0f},
        {"sphere behind the ray", Vector4(5, 0, 0, 0), Vector4(1, 0, 0, 0), false, 0.0f},
        {"miss", Vector4(-5, 2, 0, 0), Vector4(1, 0, 0, 0), false, 0.0f},
        {"grazing: one root", Vector4(-5, 1, 0, 0), Vector4(1, 0, 0, 0), true, 5.0f},
        {"zero direction", Vector4(-5, 0, 0, 0), Vector4(0, 0, 0, 0), false, 0.0f},
    };
    for (const Case& c : cases) {
        float t = -42.0f;
        EXPECT_EQ(BoundingSphere::IntersectRay(t, c.origin, c.direction, unit), c.hit) << c.name;
        // On a miss t is left unchecked for spheres, unlike in the box test below, which requires
        // it to stay as it was.
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
        }
    }
}

TEST(BoundingBox, RayHits) {
    // With several slabs to cross, the entry is the latest of the per-axis entries. Along -z from
    // z = 5 the top face is 4 away and the direction has length 0.5, so t = 8. The diagonal ray
    // enters the x and y slabs together at t = 1. A zero direction is a miss even from inside the
    // box.
    const BoundingBox unit = Box(0, 0, 0, 1, 1, 1);
    struct Case {
        const char* name;
        Vector4 origin;
        Vector4 direction;
        bool hit;
        float t;
    } cases[] = {
        {"from the centre along +x: the exit face", Vector4(0.5f, 0.5f, 0.5f, 0), Vector4(1, 0, 0, 0), true, 0.5f},
        {"from outside: the entry face", Vector4(-2, 0.5f, 0.5f, 0), Vector4(1, 0, 0, 0), true, 2.0f},
        {"from outside along -z", Vector4(0.2f, 0.7f, 5, 0), Vector4(0, 0, -0.5f, 0), true, 8.0f},
        {"diagonal through a corner region", Vector4(-1, -1, 0.5f, 0), Vector4(1, 1, 0, 0), true, 1.0f},
        {"parallel to a face, outside", Vector4(-1, 2, 0.5f, 0), Vector4(1, 0, 0, 0), false, 0.0f},
        {"pointing away", Vector4(-2, 0.5f, 0.5f, 0), Vector4(-1, 0, 0, 0), false, 0.0f},
        {"starting on a face", Vector4(0, 0.5f, 0.5f, 0), Vector4(-1, 0, 0, 0), true, 0.0f},
        {"zero direction", Vector4(0.5f, 0.5f, 0.5f, 0), Vector4(0, 0, 0, 0), false, 0.0f},
    };
    for (const Case& c : cases) {
        float t = -42.0f;
        EXPECT_EQ(BoundingBox::IntersectRay(t, c.origin, c.direction, unit), c.hit) << c.name;
        if (c.hit) {
            EXPECT_FLOAT_EQ(t, c.t) << c.name;
        } else {
            EXPECT_EQ(t, -42.0f) << c.name << ": a miss leaves t alone";
        }
    }
}

TEST(BoundingBox, OrientedRayAndOverlap) {
    // The unit box turned a quarter about z and moved to (10, 0, 0): its
    // local x runs along world y.
    Matrix4 placed;
    Matrix4::SetRotationZ(placed, kPi / 2);
    placed.m[12] = 10.0f;
    const BoundingBox box = Box(-1, -1, -1, 1, 3, 1);
    float t = 0.0f;
    // Local y extends to 3, which is world -x: from (0, 0, 0) along +x the
    // ray meets world x = 10 - 3 = 7.
    EXPECT_TRUE(BoundingBox::IntersectRayOriented(t, Vector4(0, 0, 0, 0), Vector4(1, 0, 0, 0), placed, box));
    EXPECT_NEAR(t, 7.0f, 1e-5f);
    // The turned box covers world y from -1 to 1, so a ray at y = 2.5 passes it. Without the turn
    // the box would reach y = 3 and be hit, so this case shows that the rotation is applied.
    EXPECT_FALSE(BoundingBox::IntersectRayOriented(t, Vector4(0, 2.5f, 0, 0), Vector4(1, 0, 0, 0), placed, box));

    const BoundingBox cube = Box(-1, -1, -1, 1, 1, 1);
    // Turned 45° about z, a cube's corners reach sqrt(2) from its centre.
    Matrix4 turnedNear;
    Matrix4::SetRotationZ(turnedNear, kPi / 4);
    Matrix4 turnedFar = turnedNear;
    // The corner reaches x = 2.3 - 1.414 = 0.886, inside the other cube's face at 1. At 2.5 it
    // stops at 1.086 and leaves a gap.
    turnedNear.m[12] = 2.3f;
    turnedFar.m[12] = 2.5f;
    struct Case {
        const char* name;
        Matrix4 a;
        Matrix4 b;
        bool overlap;
    } cases[] = {
        {"same place", Matrix4::Identity, Matrix4::Identity, true},
        {"apart along x", Matrix4::Identity, Translation(2.5f, 0, 0), false},
        {"touching faces", Matrix4::Identity, Translation(2, 0, 0), true},
        {"overlapping", Matrix4::Identity, Translation(1.5f, 0.5f, 0), true},
        {"turned corner reaching in", Matrix4::Identity, turnedNear, true},
        {"turned corner short of the face", Matrix4::Identity, turnedFar, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoundingBox::OrientedOverlap(c.a, cube, c.b, cube), c.overlap) << c.name;
        // Overlap has to be symmetric, so swapping the two boxes must give the same answer.
        EXPECT_EQ(BoundingBox::OrientedOverlap(c.b, cube, c.a, cube), c.overlap) << c.name << " (swapped)";
    }

    // Moved by 3, the cube spans z = -4 to -2 and leaves a gap of 1 to the other. Moved by 2, it
    // ends at z = -1, where the faces share a plane, and that does not count as outside.
    EXPECT_TRUE(BoundingBox::IsOutside(cube, Translation(0, 0, -3), cube));
    EXPECT_FALSE(BoundingBox::IsOutside(cube, Translation(0, 0, -2), cube)) << "strict comparisons";
}

}  // namespace
