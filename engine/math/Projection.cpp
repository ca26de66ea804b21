/*
 * Builds projection matrices that take the near distance to depth -1 and the far distance to +1
 * after the divide by w. Both setters rewrite the whole matrix together with the parameters
 * describing it. The axis signs are state kept between calls, so X and Y signs must be set before
 * SetPerspective to affect its result.
 */
#include "engine/math/Projection.h"

#include <cmath>

namespace {
// Tests the sign bit, so -0.0 gives -1 while 0.0 gives +1.
float SignOf(float value) { return std::signbit(value) ? -1.0f : 1.0f; }
}  // namespace

Projection::Projection()
    : fovY(0.0f),
      tanHalfFovY(0.0f),
      left(0.0f),
      right(0.0f),
      top(0.0f),
      bottom(0.0f),
      aspect(0.0f),
      zNear(0.0f),
      zFar(0.0f),
      signX(1.0f),
      signY(1.0f),
      signZ(1.0f) {}

void Projection::SetAxisSignX(float value) { signX = SignOf(value); }

void Projection::SetAxisSignY(float value) { signY = SignOf(value); }

void Projection::SetAxisSignZ(float value) {
    float sign = SignOf(value);
    // Without this return, setting the same sign twice would flip the column back.
    if (sign == signZ) return;
    for (int i = 8; i < 12; ++i) matrix.m[i] = -matrix.m[i];
    signZ = sign;
}

void Projection::SetPerspective(float fovY_, float aspect_, float zNear_, float zFar_) {
    float t = std::tan(fovY_ * 0.5f);
    float h = zNear_ * t;
    float w = aspect_ * h;
    fovY = fovY_;
    tanHalfFovY = t;
    left = -signX * w;
    right = signX * w;
    top = signY * h;
    bottom = -signY * h;
    aspect = aspect_;
    zNear = zNear_;
    zFar = zFar_;

    float n = zNear_;
    float f = zFar_;
    for (float& element : matrix.m) element = 0.0f;
    matrix(0, 0) = signX / (aspect_ * t);
    matrix(1, 1) = signY / t;
    // With n = 1, f = 3 and signZ = 1, depth becomes 2z - 3 and w becomes z: z = 1 gives -1 / 1
    // and z = 3 gives 3 / 3.
    matrix(2, 2) = (f + n) * signZ / (f - n);
    matrix(3, 2) = signZ;
    matrix(2, 3) = -2.0f * f * n / (f - n);
}

void Projection::SetOrthographic(float left_, float right_, float top_, float bottom_, float zNear_, float zFar_) {
    float l = left_, r = right_, t = top_, b = bottom_, n = zNear_, f = zFar_;
    left = l;
    right = r;
    top = t;
    bottom = b;
    zNear = n;
    zFar = f;
    fovY = 0.0f;
    tanHalfFovY = 0.0f;
    aspect = std::fabs((r - l) / (t - b));

    for (float& element : matrix.m) element = 0.0f;
    matrix(0, 0) = 2.0f / (r - l);
    matrix(1, 1) = 2.0f / (t - b);
    matrix(2, 2) = 2.0f * signZ / (f - n);
    // For the box (0, 1280, 0, 720), x = 0 maps to -1 and x = 1280 to +1, while y = 0 maps to +1
    // and y = 720 to -1.
    matrix(0, 3) = -(l + r) / (r - l);
    matrix(1, 3) = -(t + b) / (t - b);
    matrix(2, 3) = -(n + f) / (f - n);
    matrix(3, 3) = 1.0f;
}
