#pragma once
// The shadow pass: the scene every light's shadow casters are drawn in,
// and the view a light's pass draws them from.

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"

class RenderLight;
class RenderScene;
struct Vector4;

// Reused by every shadow pass; lives for the whole program.
extern RenderScene ShadowScene;

// The camera matrix and projection of a light's shadow pass over the box:
// a directional light looks along its direction at an orthographic box
// around it, point and spot lights look from their transform.
void ComputeShadowView(const RenderLight& light, const Vector4& boxMin, const Vector4& boxMax, Matrix4& camera,
                       Projection& projection);
// World space to shadow-map space: bias * projection * inverse camera. The
// depth offset is 0.498, slightly below a half, so surfaces clear their own depth.
void ComputeShadowMatrix(Matrix4& out, const Matrix4& camera, const Projection& projection);
