#pragma once
// The animated position, rotation and scale of one object. Every curve is
// optional; the curves belong to the resource's tables.

#include <cstdint>

#include "engine/math/Transform.h"

class AnimCurve;
class AnimQuatCurve;

struct AnimTransformTrack {
    AnimCurve* position[3] = {nullptr, nullptr, nullptr};  // x, y, z
    AnimCurve* euler[3] = {nullptr, nullptr, nullptr};     // rotation about x, y, z in radians
    AnimQuatCurve* rotation = nullptr;                     // used instead of the Euler curves when set
    AnimCurve* scale[3] = {nullptr, nullptr, nullptr};     // x, y, z
    uint32_t rotationOrder = 0;                            // 0: Rx·Ry·Rz, 1: Rz·Ry·Rx, 2: Rz·Rx·Ry

    // Position (default 0) and scale (default 1; a missing y scale copies x,
    // a missing z copies y), both with w = 0, and the rotation at frame.
    // Fatal "animation: invalid rotation order %d" when the rotation comes
    // from Euler angles and the order is not 0, 1 or 2.
    void Evaluate(Transform& out, float frame) const;

    bool HasPosition() const;
    bool HasRotation() const;
    // The x scale curve, which alone scales uniformly.
    bool HasScale() const { return scale[0] != nullptr; }
};
