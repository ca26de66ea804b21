#pragma once
// Bounding volumes of models and scene objects, with ray and overlap tests.
// Ray parameters t are in units of the direction's length: the hit point is
// origin + t·direction.

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

struct BoundingSphere {
    Vector4 center;  // x, y, z; w carries no meaning
    float radius = 0.0f;

    // Centre = v's x, y, z; radius = v.w.
    void Set(const Vector4& v);
    // (centre x, y, z, radius).
    void Get(Vector4& out) const;
    // Grows the sphere just enough to hold the point; a point inside changes nothing.
    void AddPoint(const Vector4& point);

    // Around a set of spheres: centre = average of the centres (the first
    // sphere's centre w carried over), radius = the farthest reach. With no
    // spheres the result is the zero sphere.
    static void FromSpheres(BoundingSphere& out, const BoundingSphere* spheres, int count);
    // True with the first hit in front of the origin (a ray starting inside
    // reports its exit); false for a zero direction or a miss.
    static bool IntersectRay(float& t, const Vector4& origin, const Vector4& direction, const BoundingSphere& sphere);
};

struct BoundingBox {
    Vector4 min;  // x, y, z used
    Vector4 max;

    // True with the nearest face hit: the entry point from outside, the exit
    // point from inside.
    static bool IntersectRay(float& t, const Vector4& origin, const Vector4& direction, const BoundingBox& box);
    // The same for a box placed by a rotation-plus-translation matrix; t is
    // the same in both spaces.
    static bool IntersectRayOriented(float& t, const Vector4& origin, const Vector4& direction, const Matrix4& rigid,
                                     const BoundingBox& box);
    // True when box, transformed by m (row 3 ignored), lies entirely beyond
    // one face of other.
    static bool IsOutside(const BoundingBox& box, const Matrix4& m, const BoundingBox& other);
    // False when either placed box lies entirely beyond a face of the other.
    // Only face directions separate: boxes apart only along an edge-edge
    // direction report an overlap.
    static bool OrientedOverlap(const Matrix4& matrixA, const BoundingBox& a, const Matrix4& matrixB,
                                const BoundingBox& b);
};
