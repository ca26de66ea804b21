#pragma once
// What the primitive operations share: writing position+colour vertices and
// indices into a batch, the camera axes and the matrix frame.

#include <cstdint>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"
#include "engine/render/PrimitiveBatch.h"

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

inline void AddColorVertex(PrimitiveBatch* batch, const Vector4& p, uint32_t color) {
    uint8_t* to = batch->vertices + static_cast<size_t>(batch->vertexCount) * 16;
    const float xyz[3] = {p.x, p.y, p.z};
    std::memcpy(to, xyz, 12);
    std::memcpy(to + 12, &color, 4);
    ++batch->vertexCount;
}

inline void AddIndex(PrimitiveBatch* batch, int index) {
    batch->indexData[batch->indexCount++] = static_cast<uint16_t>(index);
}

inline void AddTriangle(PrimitiveBatch* batch, int a, int b, int c) {
    AddIndex(batch, a);
    AddIndex(batch, b);
    AddIndex(batch, c);
}

// centre + r·(cos θ·u + sin θ·v)
inline Vector4 CirclePoint(const Vector4& center, const Vector4& u, const Vector4& v, float r, float angle) {
    return Add3(center, Add3(Scale3(u, r * std::cos(angle)), Scale3(v, r * std::sin(angle))));
}

// T and the columns X, Y, Z of a matrix.
struct MatrixFrame {
    explicit MatrixFrame(const Matrix4& m)
        : t(m.m[12], m.m[13], m.m[14], 0.0f),
          x(m.m[0], m.m[1], m.m[2], 0.0f),
          y(m.m[4], m.m[5], m.m[6], 0.0f),
          z(m.m[8], m.m[9], m.m[10], 0.0f) {}
    Vector4 t, x, y, z;
};

// The current scene's camera right and up axes, and its view direction.
Vector4 CameraRight();
Vector4 CameraUp();
Vector4 ViewDirection();
