#include "game/levels/SpiralQueries.h"

Vector4 GetSpiralPoint(const Vector4& position) { return Vector4{position.x, position.y, 0.0f, 0.0f}; }

float GetSpiralAngle(float) { return 0.0f; }

Matrix4 GetSpiralTransform() { return Matrix4::Identity; }

Vector4 GetSpiralCentre() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
