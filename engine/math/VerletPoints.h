#pragma once
// Position-based particles: Verlet integration under gravity with velocity
// damping and optional random jitter, held together by distance constraints
// relaxed a fixed number of times per step. Main thread only.
//
// Each frame the owner places its pinned points (MovePoint), calls Step with
// the frame time and reads the positions through current.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"

struct VerletConstraint {
    int32_t a;  // point index
    int32_t b;  // point index
    float restLength;
};
static_assert(sizeof(VerletConstraint) == 12, "three 32-bit fields");

class VerletSystem {
public:
    // Room for capacity points (negative counts as 0), all zero; no
    // constraints; gravity 0, damping 0.01, jitter 0, 4 iterations.
    explicit VerletSystem(int capacity);
    ~VerletSystem();
    VerletSystem(const VerletSystem&) = delete;
    VerletSystem& operator=(const VerletSystem&) = delete;

    // Frees the points and the constraints. The system then holds no points
    // and no room for any; later calls do nothing.
    void Release();

    // current = previous = (position, weight 1). False, and nothing added,
    // when the capacity is used up.
    bool AddPoint(const Vector4& position);
    // Weight 0 in both arrays: the constraints no longer move the point.
    // Indices outside the points are ignored, as in MovePoint.
    void PinPoint(int index);
    // A free point moves in current only, so the move becomes velocity; a
    // pinned point is placed in both arrays, without velocity.
    void MovePoint(int index, const Vector4& position);

    // Constraint count 0; storage kept.
    void ClearConstraints();
    // Ties a and b at their current distance. False, and nothing added, when
    // either index is not a point of the system.
    bool AddDistanceConstraint(int a, int b);

    void SetDamping(float value) { damping = value; }
    void SetGravity(const Vector4& value) { gravity = value; }
    // Amplitude of a random displacement per step and free point (random()).
    void SetJitter(float amplitude) { jitter = amplitude; }
    void SetIterations(int n) { iterations = n; }

    // previous = current for every point: no velocity.
    void ResetVelocities();
    // Integrate (dt), then iterations relaxation passes.
    void Step(float dt);
    // Iterations relaxation passes without integrating.
    void Relax();
    // One Verlet step for every point, pinned ones included.
    void Integrate(float dt);
    // One pass over the constraints in order, each seeing earlier corrections.
    void RelaxConstraints();

    Vector4* storage = nullptr;   // 2 × capacity entries: current and previous
    Vector4* current = nullptr;   // x, y, z and weight (1 free, 0 pinned)
    Vector4* previous = nullptr;  // one step ago
    int32_t count = 0;
    int32_t capacity = 0;
    Vector4 gravity;
    float damping = 0.01f;
    float jitter = 0.0f;
    DynArray<VerletConstraint> constraints;
    int32_t iterations = 4;
};
