#pragma once
// The projection part of a camera or view: the matrix and the parameters it
// was built from. fovY = 0 marks an orthographic projection.

#include "engine/math/Matrix4.h"

class Projection {
public:
    // Identity matrix, all parameters 0, every axis sign +1.
    Projection();

    // signX = -1 when value's sign bit is set, else +1; the matrix changes at
    // the next SetPerspective.
    void SetAxisSignX(float value);
    void SetAxisSignY(float value);
    // When the sign changes, negates matrix column 2 (elements 8 to 11) at once.
    void SetAxisSignZ(float value);

    // Perspective from the vertical field of view (radians), width / height
    // and the near and far distances. With signZ = -1 this is the OpenGL
    // perspective for a camera looking along -z.
    void SetPerspective(float fovY, float aspect, float zNear, float zFar);
    // Orthographic box; screens pass (0, 1280, 0, 720, 0, 1), so y = 0 is the
    // top and y grows downwards. The axis signs X and Y do not enter.
    void SetOrthographic(float left, float right, float top, float bottom, float zNear, float zFar);

    Matrix4 matrix;
    float fovY;         // radians; 0 for orthographic
    float tanHalfFovY;  // 0 for orthographic
    float left;
    float right;
    float top;
    float bottom;
    float aspect;  // width / height
    float zNear;
    float zFar;
    float signX;
    float signY;
    float signZ;
};
