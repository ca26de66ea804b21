#pragma once
// What the draw queues and materials read of the scene being drawn: the
// camera and projection for sort depths, and the shadow switches. The
// scene that is current between its begin and end points
// CurrentRenderSceneView at its own view; null means no scene is current.

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"

struct RenderSceneView {
    Matrix4 cameraMatrix;        // world matrix of the camera
    Projection projection;       // near, far and z axis sign give sort depths
    uint8_t receiveShadows = 1;  // shadow-receiving materials use their shadow variant
    uint8_t shadowPass = 0;      // the scene draws a shadow map
};

extern RenderSceneView* CurrentRenderSceneView;
