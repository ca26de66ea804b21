#include "game/levels/EnvironmentLibrary.h"

#include <cmath>

namespace {
Vector4 g_brightnessParams(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

void InitEnvironmentLibrary() {}

void ShutdownEnvironmentLibrary() {}

void SetBrightnessParams(float scale, float offset) {
    g_brightnessParams = Vector4(std::pow(scale, 2.2f), std::pow(offset, 2.2f), 0.0f, 0.0f);
}

const Vector4& GetBrightnessParams() { return g_brightnessParams; }

void RenderDepthToAlphaPass(TextureHandle*) {}

void RenderDepthOfFieldPass(TextureHandle*) {}
