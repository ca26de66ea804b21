/*
 * Moves points by the difference between their current and previous positions, then pulls
 * constrained pairs back towards their rest lengths. Both position arrays are halves of one
 * allocation, and each integration overwrites the older half and swaps the two pointers, so a copy
 * of current kept across a step points at the old positions. The weight in w is written to both
 * halves alike, so that it survives the swap.
 */
#include "engine/math/VerletPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/math/FloatCompare.h"
#include "engine/math/Vector3Ops.h"

VerletSystem::VerletSystem(int capacity_) : capacity(capacity_ > 0 ? capacity_ : 0) {
    storage = new Vector4[2 * static_cast<size_t>(capacity)];
    current = storage;
    previous = storage + capacity;
}

VerletSystem::~VerletSystem() { Release(); }

void VerletSystem::Release() {
    // After an odd number of steps current points at the second half, so only storage is certain
    // to hold the start of the allocation.
    delete[] storage;
    storage = nullptr;
    constraints.Clear();
    // Nothing is left to point into.
    current = nullptr;
    previous = nullptr;
    count = 0;
    capacity = 0;
}

bool VerletSystem::AddPoint(const Vector4& position) {
    if (count >= capacity) return false;
    Vector4 point(position.x, position.y, position.z, 1.0f);
    current[count] = point;
    previous[count] = point;
    ++count;
    return true;
}

void VerletSystem::PinPoint(int index) {
    if (index < 0 || index >= count) return;
    current[index].w = 0.0f;
    previous[index].w = 0.0f;
}

void VerletSystem::MovePoint(int index, const Vector4& position) {
    if (index < 0 || index >= count) return;
    if (current[index].w != 0.0f) {
        current[index] = Vector4(position.x, position.y, position.z, 1.0f);
    } else {
        current[index] = Vector4(position.x, position.y, position.z, 0.0f);
        previous[index] = current[index];
    }
}

void VerletSystem::ClearConstraints() { constraints.Empty(); }

bool VerletSystem::AddDistanceConstraint(int a, int b) {
    if (a < 0 || a >= count || b < 0 || b >= count) return false;
    constraints.Append(VerletConstraint{a, b, Distance3(current[a], current[b])});
    return true;
}

void VerletSystem::ResetVelocities() {
    for (int i = 0; i < count; ++i) previous[i] = current[i];
}

void VerletSystem::Step(float dt) {
    Integrate(dt);
    Relax();
}

void VerletSystem::Relax() {
    for (int pass = 0; pass < iterations; ++pass) RelaxConstraints();
}

void VerletSystem::Integrate(float dt) {
    float h = dt * dt;
    // The step is now + (1 - damping)·(now - before) + gravity·dt². With damping 0.01 and no
    // gravity, a point at 10 that was at 9 goes to 19.9 - 8.91 = 10.99. Velocity is a displacement
    // per step, so dt scales gravity alone.
    float a = 2.0f - damping;
    float b = 1.0f - damping;
    // The new positions go into previous, which then becomes current.
    for (int i = 0; i < count; ++i) {
        Vector4& next = previous[i];
        const Vector4& now = current[i];
        next.x = now.x * a - next.x * b + gravity.x * h;
        next.y = now.y * a - next.y * b + gravity.y * h;
        next.z = now.z * a - next.z * b + gravity.z * h;
    }
    if (!NearlyZero(jitter)) {
        for (int i = 0; i < count; ++i) {
            Vector4& next = previous[i];
            if (next.w == 0.0f) continue;
            // random() is below 2^31, so u stays below 1; the draws go to z, y, x.
            double uz = static_cast<double>(random()) * (1.0 / 2147483648.0);
            double uy = static_cast<double>(random()) * (1.0 / 2147483648.0);
            double ux = static_cast<double>(random()) * (1.0 / 2147483648.0);
            next.z += jitter * static_cast<float>(2.0 * uz - 1.0);
            next.y += jitter * static_cast<float>(2.0 * uy - 1.0);
            next.x += jitter * static_cast<float>(2.0 * ux - 1.0);
        }
    }
    std::swap(current, previous);
}

void VerletSystem::RelaxConstraints() {
    for (const VerletConstraint& c : constraints) {
        Vector4& pa = current[c.a];
        Vector4& pb = current[c.b];
        Vector4 d = Sub3(pb, pa);
        float length = Length3(d);
        // With rest length 1 and length 2, k is 0.5 and two free points each move a quarter of d,
        // which restores the length to 1. If one is pinned, the other still covers only half the
        // error, and later passes reduce the rest. The 0.01 floor avoids a division by zero for
        // coincident points; their d is 0, so they stay put.
        float k = (length - c.restLength) / std::max(0.01f, length);
        float ka = 0.5f * pa.w * k;
        float kb = 0.5f * pb.w * k;
        pa.x += d.x * ka;
        pa.y += d.y * ka;
        pa.z += d.z * ka;
        pb.x -= d.x * kb;
        pb.y -= d.y * kb;
        pb.z -= d.z * kb;
    }
}
