/*
 * Functions without state that turn a progress value or an angle into a curve value, a pose or a
 * point. The boss's states run a timer's progress through the ease and weigh positions and
 * quaternions with the result. Nothing here clamps the progress, so callers must keep it between 0
 * and 1.
 */
#include "game/bosses/WatersBossMotion.h"

#include <cmath>

namespace {

constexpr float kTrailRadius = 4.5f;
constexpr float kSwimAhead = 14.0f;
constexpr float kSwimDepth = 6.0f;
constexpr float kSwimTilt = 5.0f;

float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }

}  // namespace

float WatersEase(float p) { return 0.5f + 0.5f * std::sin(kWatersPi * p - kWatersPi / 2.0f); }

Quaternion WatersBlend(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion q(Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), Mix(a.w, b.w, t));
    q.Normalize();
    return q;
}

Quaternion WatersRotationY(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 1.0f, 0.0f, 0.0f), angle);
    return q;
}

Quaternion WatersRotationZ(float angle) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(0.0f, 0.0f, 1.0f, 0.0f), angle);
    return q;
}

Quaternion WatersProduct(const Quaternion& a, const Quaternion& b) {
    Quaternion q;
    Quaternion::Multiply(q, a, b);
    return q;
}

float WatersDegrees(float degrees) { return degrees * kWatersPi / 180.0f; }

float WatersSwimAngle() {
    return std::acos(-kSwimAhead / std::sqrt(kSwimAhead * kSwimAhead + kSwimDepth * kSwimDepth));
}

Quaternion WatersSwimPose() {
    // The two half turns add a full one: the pose is that of about 156.8 degrees, but its
    // quaternion has the opposite sign, which decides the way a blend towards it turns.
    Quaternion turn = WatersProduct(WatersRotationY(WatersSwimAngle() + kWatersPi), WatersRotationY(kWatersPi));
    return WatersProduct(turn, WatersRotationZ(WatersDegrees(kSwimTilt)));
}

float WatersRailTrailX(float x, float z) {
    // At 2.7 deep this is 0.64, so the trail lies 3.6 behind the body.
    float across = 1.0f - (z / kTrailRadius) * (z / kTrailRadius);
    if (!(across > 0.0f)) return x;
    return x - kTrailRadius * std::sqrt(across);
}

Vector4 WatersArcPoint(const Vector4& p0, const Vector4& p1, const Vector4& p2, float t) {
    Vector4 a(Mix(p0.x, p1.x, t), Mix(p0.y, p1.y, t), Mix(p0.z, p1.z, t), 0.0f);
    Vector4 b(Mix(p1.x, p2.x, t), Mix(p1.y, p2.y, t), Mix(p1.z, p2.z, t), 0.0f);
    return Vector4(Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), 0.0f);
}
