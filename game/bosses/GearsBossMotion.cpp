/*
 * Builds the body's fixed half turns and the curves that bring it closer to the runner.
 */
#include "game/bosses/GearsBossMotion.h"

#include <cmath>

#include "engine/math/Vector4.h"
#include "game/bosses/GearsBoss.h"

namespace {

Quaternion HalfTurn(const Vector4& axis) {
    Quaternion q;
    Quaternion::FromAxisAngle(q, axis, kGearsPi);
    return q;
}

}  // namespace

Quaternion GearsProduct(const Quaternion& a, const Quaternion& b) {
    Quaternion q;
    Quaternion::Multiply(q, a, b);
    return q;
}

Quaternion GearsHalfTurnX() { return HalfTurn(Vector4(1.0f, 0.0f, 0.0f, 0.0f)); }

Quaternion GearsHalfTurnY() { return HalfTurn(Vector4(0.0f, 1.0f, 0.0f, 0.0f)); }

Quaternion GearsUpsideDown() { return GearsProduct(GearsHalfTurnX(), GearsHalfTurnY()); }

// Halfway gives 0.5, but a quarter of the way only about 0.15, because the start is slow.
float GearsEase(float p) { return 0.5f + 0.5f * std::sin(kGearsPi * p - kGearsPi / 2.0f); }

// Blends 12 into 8, so e 0.5 gives 10 units.
float GearsBehind(float e) { return (1.0f - e) * GearsBoss::kFarDistance + e * GearsBoss::kChaseDistance; }
