/*
 * Builds a view volume from eight camera-space corners and tests spheres against it. The three
 * setters differ only in how they lay out the local corners and choose the normal sign; Build then
 * moves the corners to world space and derives the planes from them. The corner numbering is
 * shared by the setters and FrustumFaceCorners, so a change to one must be matched in the other.
 * Build sets valid last, and IntersectsSphere rejects everything until then.
 */
#include "engine/math/Frustum.h"

#include <cmath>

#include "engine/math/Projection.h"
#include "engine/math/Vector3Ops.h"

const int32_t FrustumFaceCorners[6][4] = {
    {0, 1, 3, 2}, {4, 0, 2, 6}, {5, 1, 0, 4}, {1, 5, 7, 3}, {3, 7, 6, 2}, {5, 4, 6, 7},
};

namespace {
// Near corners at (±halfWidth, ±halfHeight, nearZ); the far ones scaled by
// farScale with z = farZ.
void PerspectiveCorners(Vector4 out[8], float halfWidth, float halfHeight, float nearZ, float farZ, float farScale) {
    // The loop index covers the near corners and i + 4 their far partners, which keeps bit 2 as
    // the near/far selector. Bit 1 set means the lower side, as in the orthographic layout.
    for (int i = 0; i < 4; ++i) {
        float x = (i & 1) ? halfWidth : -halfWidth;
        float y = (i & 2) ? -halfHeight : halfHeight;
        out[i] = Vector4(x, y, nearZ, 0.0f);
        out[i + 4] = Vector4(x * farScale, y * farScale, farZ, 0.0f);
    }
}
}  // namespace

void Frustum::SetFromProjection(const Matrix4& camera, const Projection& projection) {
    float nearZ = projection.zNear * projection.signZ;
    float farZ = projection.zFar * projection.signZ;
    Vector4 local[8];
    // A zero fovY selects the box layout, whose far face has the same extents as the near one.
    if (projection.fovY == 0.0f) {
        for (int i = 0; i < 8; ++i) {
            local[i] = Vector4((i & 1) ? projection.right : projection.left,
                               (i & 2) ? projection.bottom : projection.top, (i & 4) ? farZ : nearZ, 0.0f);
        }
    } else {
        // Both depths carry signZ, so it cancels in the ratio: depths -1 and -100 give a far scale
        // of 100.
        PerspectiveCorners(local, projection.right, projection.top, nearZ, farZ, farZ / nearZ);
    }
    // Each mirrored extent flips the winding; this sign keeps every normal
    // outward. For a perspective the height sign is signY; an orthographic
    // box may run downwards on its own (the screen's top 0, bottom 720)
    // without any axis sign, so the extents decide.
    float widthSign = std::signbit(projection.right - projection.left) ? -1.0f : 1.0f;
    float heightSign = std::signbit(projection.top - projection.bottom) ? -1.0f : 1.0f;
    Build(camera, local, projection.signZ * widthSign * heightSign);
}

void Frustum::SetFromBox(const Matrix4& camera, float x0, float x1, float y0, float y1, float z0, float z1,
                         float normalSign) {
    Vector4 local[8];
    // The order of each pair matters: swapping y0 and y1, say, reverses the winding of the faces,
    // and normalSign must then be negated to keep the normals outward.
    for (int i = 0; i < 8; ++i) local[i] = Vector4((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0, 0.0f);
    Build(camera, local, normalSign);
}

void Frustum::SetFromPerspective(const Matrix4& camera, float halfWidth, float halfHeight, float zNear, float zFar,
                                 float normalSign) {
    Vector4 local[8];
    PerspectiveCorners(local, halfWidth, halfHeight, zNear, zFar, zFar / zNear);
    Build(camera, local, normalSign);
}

void Frustum::Build(const Matrix4& camera, const Vector4 localCorners[8], float normalSign) {
    // Planes are derived from the transformed corners, so they are already in world space. If
    // camera mirrors an axis the winding flips too, and normalSign has to account for it.
    for (int i = 0; i < 8; ++i) {
        const Vector4& p = localCorners[i];
        corners[i].x = camera(0, 0) * p.x + camera(0, 1) * p.y + camera(0, 2) * p.z + camera(0, 3);
        corners[i].y = camera(1, 0) * p.x + camera(1, 1) * p.y + camera(1, 2) * p.z + camera(1, 3);
        corners[i].z = camera(2, 0) * p.x + camera(2, 1) * p.y + camera(2, 2) * p.z + camera(2, 3);
    }
    for (int face = 0; face < 6; ++face) {
        const int32_t* row = FrustumFaceCorners[face];
        const Vector4& a = corners[row[0]];
        Vector4 e1 = Sub3(corners[row[1]], a);
        Vector4 e2 = Sub3(corners[row[2]], a);
        Vector4 e3 = Sub3(corners[row[3]], a);
        // The first triangle of the face gives both the direction of the normal and twice that
        // triangle's area. For a near face from (-1, 1) to (1, -1), e1 = (2, 0, 0) and e2 = (2,
        // -2, 0) give (0, 0, -4); a normalSign of -1 turns it to +z, outward for a view along -z.
        Vector4 n = Cross3(e1, e2);
        float length = Length3(n);
        Vector4 normal = Scale3(n, InverseOrZero(length) * normalSign);
        // Each cross product is twice the area of one triangle, so half their sum is the area of
        // the quad: (4 + 4) / 2 = 4 for a 2 by 2 face.
        planes[face] = Vector4(normal.x, normal.y, normal.z, (length + Length3(Cross3(e2, e3))) / 2.0f);
    }
    valid = 1;
}

bool Frustum::IntersectsSphere(const Vector4& center, float radius) const {
    if (valid == 0) return false;
    for (int face = 0; face < 6; ++face) {
        // Signed distance from the plane, positive outside; any corner of the face would serve as
        // the reference point. A face with a zero normal gives 0 and so rejects only a radius of
        // zero or less.
        float d = Dot3(Sub3(center, corners[FrustumFaceCorners[face][0]]), planes[face]);
        if (d >= radius) return false;
    }
    return true;
}

void Frustum::GetFaceCorners(Vector4 out[4], int face) const {
    if (face < 0 || face >= 6) return;
    for (int i = 0; i < 4; ++i) out[i] = corners[FrustumFaceCorners[face][i]];
}
