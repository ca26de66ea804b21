/*
 * Samples the optional curves of one object at a frame and packs the values into a transform. Axes
 * without a curve take defaults, and the rotation comes either straight from the quaternion curve
 * or from three angles turned into a matrix and then a quaternion.
 */
#include "engine/anim/AnimTransformTrack.h"

#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimQuatCurve.h"
#include "engine/math/Matrix4.h"
#include "engine/platform/os/FatalError.h"

bool AnimTransformTrack::HasPosition() const {
    return position[0] != nullptr || position[1] != nullptr || position[2] != nullptr;
}

bool AnimTransformTrack::HasRotation() const {
    return rotation != nullptr || euler[0] != nullptr || euler[1] != nullptr || euler[2] != nullptr;
}

void AnimTransformTrack::Evaluate(Transform& out, float frame) const {
    float p[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    float s[3] = {1.0f, 1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        if (position[axis] != nullptr) p[axis] = position[axis]->Evaluate(frame);
        if (euler[axis] != nullptr) angles[axis] = euler[axis]->Evaluate(frame);
        // The axes must run in order, because a missing one copies the value just settled before
        // it. An x curve giving 2 alone yields 2, 2, 2; a y curve giving 3 alone yields 1, 3, 3.
        if (scale[axis] != nullptr)
            s[axis] = scale[axis]->Evaluate(frame);
        else if (axis > 0)
            s[axis] = s[axis - 1];
    }
    out.position = Vector4(p[0], p[1], p[2], 0.0f);
    out.scale = Vector4(s[0], s[1], s[2], 0.0f);

    if (rotation != nullptr) {
        out.rotation = rotation->Evaluate(frame);
        return;
    }
    Matrix4 m;
    // Reached even when there is no rotation curve at all, with all angles 0, so such a track
    // still needs a valid order.
    switch (rotationOrder) {
        case 0:
            Matrix4::SetRotationXYZ(m, angles[0], angles[1], angles[2]);
            break;
        case 1:
            Matrix4::SetRotationZYX(m, angles[0], angles[1], angles[2]);
            break;
        case 2:
            Matrix4::SetRotationZXY(m, angles[0], angles[1], angles[2]);
            break;
        default:
            FatalError("animation: invalid rotation order %d", static_cast<int>(rotationOrder));
    }
    Quaternion::FromMatrix(out.rotation, m);
}
