#pragma once
// What a lens computed for its camera: where it stands, which way it looks
// and how it projects. Each game camera keeps the last one; renderers turn
// it into the camera's world matrix and projection.

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

struct CameraViewState {
    Quaternion rotation;
    Vector4 position;              // w unused
    float distance = 0.0f;         // 1 for the basic lens, else the dolly
    float fov = 0.0f;              // vertical field of view, radians
    float horizontalAngle = 0.0f;  // atan(tan(fov) x aspect)
    float zNear = 0.0f;
    float zFar = 0.0f;
    float aspect = 0.0f;  // width / height
    Vector4 cornerA;      // (left, top) of the orthographic rectangle
    Vector4 cornerB;      // (right, bottom)
    bool orthographic = false;
    bool flipX = false;  // the flips mirror perspective projections only
    bool flipY = false;
    bool flipZ = false;
};

// The view's projection: perspective with the flipped axes' signs -1, or
// the orthographic rectangle of the corners (flips do not apply).
void ComputeViewProjection(Projection& out, const CameraViewState& view);
// The camera-to-world matrix: the rotation, then the position as translation.
void ViewStateToMatrix(Matrix4& out, const CameraViewState& view);
