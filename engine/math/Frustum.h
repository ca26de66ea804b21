#pragma once
// A view volume for culling: eight world-space corners and six face planes.
//
// Corner i: bit 0 selects the x side, bit 1 the y side, bit 2 near (0) or
// far (1). Each face's plane holds the unit outward normal in x, y, z and the
// face's area in w, and passes through the first corner of its row in
// FrustumFaceCorners.

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

class Projection;

// Corner indices of faces 0 to 5, in winding order. For a camera frustum
// with signs (+1, +1, -1): near, left, top, right, bottom, far.
extern const int32_t FrustumFaceCorners[6][4];

class Frustum {
public:
    // Nothing is set; the owner invalidates or builds it.
    Frustum() {}

    void Invalidate() { valid = 0; }

    // The projection's volume placed by the camera matrix.
    void SetFromProjection(const Matrix4& camera, const Projection& projection);
    // The camera-space box (x0..x1, y0..y1, z0..z1).
    void SetFromBox(const Matrix4& camera, float x0, float x1, float y0, float y1, float z0, float z1,
                    float normalSign);
    // A perspective volume from explicit half extents at the near plane.
    void SetFromPerspective(const Matrix4& camera, float halfWidth, float halfHeight, float zNear, float zFar,
                            float normalSign);
    // Transforms eight camera-space corners by the camera matrix and derives
    // the planes, normals multiplied by normalSign; marks the frustum valid.
    // A face without area gets a zero normal and area 0.
    void Build(const Matrix4& camera, const Vector4 localCorners[8], float normalSign);

    // False when not valid or when the sphere lies entirely beyond a face
    // (distance from the plane at least the radius); conservative near edges.
    bool IntersectsSphere(const Vector4& center, float radius) const;

    // The four corners of a face (0..5) in table order; face outside 0..5
    // leaves out untouched.
    void GetFaceCorners(Vector4 out[4], int face) const;

    Vector4 corners[8];
    Vector4 planes[6];
    uint8_t valid = 0;
};
