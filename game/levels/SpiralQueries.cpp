#include "game/levels/SpiralQueries.h"

#include "game/levels/SpiralChallenge.h"
#include "game/levels/SpiralPath.h"

Vector4 GetSpiralPoint(const Vector4& position) {
    if (GetCurrentSpiralChallenge() == nullptr) return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const SpiralPathPoint point = SampleSpiralPath(GetSpiralPath(), position.x);
    return Vector4(point.x, point.y + position.y, point.z, 0.0f);
}

float GetSpiralAngle(float distance) {
    if (GetCurrentSpiralChallenge() == nullptr) return 0.0f;
    return SampleSpiralPath(GetSpiralPath(), distance).angle;
}

Matrix4 GetSpiralTransform() {
    const SpiralChallenge* spiral = GetCurrentSpiralChallenge();
    return spiral != nullptr ? spiral->GetTransform() : Matrix4::Identity;
}

Vector4 GetSpiralCentre() { return GetSpiralTuningCentre(); }
