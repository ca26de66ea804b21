/*
 * Grows and combines bounding spheres, finds where rays meet spheres and boxes, and tests whether
 * placed boxes can be separated. A ray is origin + t * direction, so t counts lengths of
 * direction, which need not be a unit vector; t is written only on a hit. Tests with oriented
 * boxes reuse the axis-aligned ones, after moving the ray or the other box's corners into the
 * box's own space. That move relies on rigid placements, without scale or shear.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/math/Vector3Ops.h"

void BoundingSphere::Set(const Vector4& v) {
    center.x = v.x;
    center.y = v.y;
    center.z = v.z;
    radius = v.w;
}

void BoundingSphere::Get(Vector4& out) const { out = Vector4(center.x, center.y, center.z, radius); }

// Centres on the average of the centres, then takes the radius that reaches the far side of the
// farthest-reaching sphere. Centres at x = 0 and 4 with radii 1 and 2 give centre 2 and radius
// max(3, 4) = 4. The result encloses them all but need not be the smallest such sphere. It is
// written last, so out may be one of the inputs.
void BoundingSphere::FromSpheres(BoundingSphere& out, const BoundingSphere* spheres, int count) {
    if (spheres == nullptr || count < 1) {
        out.center = Vector4::Zero;
        out.radius = 0.0f;
        return;
    }
    Vector4 sum = Vector4::Zero;
    for (int i = 0; i < count; ++i) sum = Add3(sum, spheres[i].center);
    Vector4 center = Scale3(sum, 1.0f / static_cast<float>(count));
    center.w = spheres[0].center.w;
    float radius = 0.0f;
    for (int i = 0; i < count; ++i) radius = std::max(radius, Distance3(spheres[i].center, center) + spheres[i].radius);
    out.center = center;
    out.radius = radius;
}

void BoundingSphere::AddPoint(const Vector4& point) {
    Vector4 difference = Sub3(point, center);
    float d = Length3(difference);
    Vector4 u = difference;
    if (NearlyZero(d))
        d = 0.0f;
    else
        u = Scale3(difference, 1.0f / d);
    if (d > radius) {
        // Moving the centre by half the gap and growing by the same amount leaves the opposite
        // side in place. Radius 1 at 0 with a point at x = 5 gives k = 2: centre 2, radius 3,
        // spanning -1 to 5.
        float k = (d - radius) * 0.5f;
        center.x += u.x * k;
        center.y += u.y * k;
        center.z += u.z * k;
        radius += k;
    }
}

bool BoundingSphere::IntersectRay(float& t, const Vector4& origin, const Vector4& direction,
                                  const BoundingSphere& sphere) {
    float a = Dot3(direction, direction);
    if (NearlyZero(a)) return false;
    Vector4 m = Sub3(origin, sphere.center);
    float b = 2.0f * Dot3(direction, m);
    // Discriminant of the quadratic in t for points of the ray on the sphere. From x = -5 along +x
    // towards radius 1 at 0: a = 1, b = -10, disc = 4, roots 4 and 6.
    float disc = b * b - 4.0f * a * (Dot3(m, m) - sphere.radius * sphere.radius);

    // A root counts when its sign bit is clear, so -0 does not.
    if (NearlyZero(disc)) {
        float t1 = -b / (2.0f * a);
        if (std::signbit(t1)) return false;
        t = t1;
        return true;
    }
    if (disc < 0.0f) return false;
    float root = std::sqrt(disc);
    float t1 = (root - b) / (2.0f * a);
    float t2 = (-b - root) / (2.0f * a);
    bool counts1 = !std::signbit(t1);
    bool counts2 = !std::signbit(t2);
    // Two counted roots mean the sphere lies ahead, and the nearer is the entry. One means the
    // origin is inside, and it is the exit.
    if (counts1 && counts2)
        t = std::min(t1, t2);
    else if (counts1)
        t = t1;
    else if (counts2)
        t = t2;
    else
        return false;
    return true;
}

bool BoundingBox::IntersectRay(float& t, const Vector4& origin, const Vector4& direction, const BoundingBox& box) {
    // Faces +x, -x, +y, -y, +z, -z: outward normal and a point on the face.
    const Vector4 normals[6] = {
        Vector4(1, 0, 0, 0),  Vector4(-1, 0, 0, 0), Vector4(0, 1, 0, 0),
        Vector4(0, -1, 0, 0), Vector4(0, 0, 1, 0),  Vector4(0, 0, -1, 0),
    };
    const Vector4* points[6] = {&box.max, &box.min, &box.max, &box.min, &box.max, &box.min};

    bool hit = false;
    float best = 0.0f;
    for (int face = 0; face < 6; ++face) {
        float num = Dot3(normals[face], Sub3(*points[face], origin));
        float den = Dot3(normals[face], direction);
        if (den == 0.0f) continue;
        // Differing signs put the face's plane behind the origin. A zero num is let through
        // because the origin is then on the plane.
        if (std::signbit(num) != std::signbit(den) && num != 0.0f) continue;
        float faceT = num / den;
        Vector4 q = Add3(origin, Scale3(direction, faceT));
        // The tolerance absorbs rounding in q, which could otherwise miss the very face it was
        // computed for. std::clamp needs min not above max on each axis.
        bool inside = NearlyZero(std::clamp(q.x, box.min.x, box.max.x) - q.x) &&
                      NearlyZero(std::clamp(q.y, box.min.y, box.max.y) - q.y) &&
                      NearlyZero(std::clamp(q.z, box.min.z, box.max.z) - q.z);
        if (!inside) continue;
        if (!hit || faceT < best) {
            best = faceT;
            hit = true;
        }
    }
    if (hit) t = best;
    return hit;
}

bool BoundingBox::IntersectRayOriented(float& t, const Vector4& origin, const Vector4& direction, const Matrix4& rigid,
                                       const BoundingBox& box) {
    // Dot products with the columns undo the rotation only if these are unit length and
    // perpendicular. Lengths are then unchanged, so the local t also holds for the original ray.
    Vector4 offset = Sub3(origin, rigid.GetColumn(3));
    Vector4 x = rigid.GetColumn(0);
    Vector4 y = rigid.GetColumn(1);
    Vector4 z = rigid.GetColumn(2);
    Vector4 localOrigin(Dot3(offset, x), Dot3(offset, y), Dot3(offset, z), 0.0f);
    Vector4 localDirection(Dot3(direction, x), Dot3(direction, y), Dot3(direction, z), 0.0f);
    return IntersectRay(t, localOrigin, localDirection, box);
}

// Carries the box's eight corners through m and returns true when all lie strictly beyond the same
// face of other. Touching does not count as outside, and false alone does not prove an overlap.
bool BoundingBox::IsOutside(const BoundingBox& box, const Matrix4& m, const BoundingBox& other) {
    bool below[3] = {true, true, true};
    bool above[3] = {true, true, true};
    for (int i = 0; i < 8; ++i) {
        // Bits of i choose the corner: 5 is max x, min y, max z.
        float px = (i & 1) ? box.max.x : box.min.x;
        float py = (i & 2) ? box.max.y : box.min.y;
        float pz = (i & 4) ? box.max.z : box.min.z;
        float q[3];
        for (int row = 0; row < 3; ++row) q[row] = m(row, 0) * px + m(row, 1) * py + m(row, 2) * pz + m(row, 3);
        const float low[3] = {other.min.x, other.min.y, other.min.z};
        const float high[3] = {other.max.x, other.max.y, other.max.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (!(q[axis] < low[axis])) below[axis] = false;
            if (!(q[axis] > high[axis])) above[axis] = false;
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        if (below[axis] || above[axis]) return true;
    return false;
}

namespace {
// B's placement seen from A: inverse-rigid(A)·B with row 3 = (0, 0, 0, 1).
void RelativePlacement(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    Matrix4 inverse;
    Matrix4::InvertRigid(inverse, a);
    Matrix4::MultiplyAffine(out, inverse, b);
    out(3, 0) = 0.0f;
    out(3, 1) = 0.0f;
    out(3, 2) = 0.0f;
    out(3, 3) = 1.0f;
}
}  // namespace

bool BoundingBox::OrientedOverlap(const Matrix4& matrixA, const BoundingBox& a, const Matrix4& matrixB,
                                  const BoundingBox& b) {
    Matrix4 r;
    RelativePlacement(r, matrixA, matrixB);
    if (IsOutside(b, r, a)) return false;
    // Each call tries only the face directions of its last box, so the roles are swapped to try
    // A's box against B's faces too.
    RelativePlacement(r, matrixB, matrixA);
    return !IsOutside(a, r, b);
}
