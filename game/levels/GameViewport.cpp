/*
 * Fits the 16:9 game picture into the window, maps window points back into it and turns the
 * brightness setting into a colour scale. The mapping uses the stored rectangle, so a new window
 * size counts only after SetGameViewport.
 */
#include "game/levels/GameViewport.h"

#include <algorithm>

#include "engine/math/FloatCompare.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/PostEffects.h"

namespace {
GameViewport g_viewport = {0.0f, 0.0f, 1280.0f, 720.0f};
float g_brightness = 0.5f;

// x lies inside (low, high) or on either edge.
bool Accepts(float x, float low, float high) {
    return (x > low && x < high) || NearlyEqual(x, low) || NearlyEqual(x, high);
}
}  // namespace

GameViewport ComputeGameViewport(int width, int height) {
    GameViewport viewport;
    // Compares the aspect ratios by cross-multiplying, in 64 bits so the products cannot overflow.
    // A 1024 x 768 window gives 737280 < 983040, so the height is fitted: 576, with y = 96.
    if (static_cast<long long>(width) * 720 < static_cast<long long>(height) * 1280) {
        int fitted = static_cast<int>(static_cast<long long>(width) * 720 / 1280);
        viewport = {0.0f, static_cast<float>((height - fitted) / 2), static_cast<float>(width),
                    static_cast<float>(fitted)};
    } else {
        int fitted = static_cast<int>(static_cast<long long>(height) * 1280 / 720);
        viewport = {static_cast<float>((width - fitted) / 2), 0.0f, static_cast<float>(fitted),
                    static_cast<float>(height)};
    }
    return viewport;
}

const GameViewport* GetGameViewport() { return &g_viewport; }

void SetGameViewport(const GameViewport& viewport) { g_viewport = viewport; }

bool WindowToGameCoords(GamePoint& out, const GamePoint& window) {
    const GameViewport& v = g_viewport;
    if (!Accepts(window.x, v.x, v.x + v.width) || !Accepts(window.y, v.y, v.y + v.height)) return false;
    // With x = 249 and width 1422, window x 960 maps to 711 * 1280 / 1422 = 640, the middle.
    out.x = (window.x - v.x) * 1280.0f / v.width;
    out.y = (window.y - v.y) * 720.0f / v.height;
    return true;
}

float GetBrightness() { return g_brightness; }

void SetBrightness(float brightness) {
    float b = std::min(1.0f, std::max(0.0f, brightness));
    g_brightness = b;
    // Linear in b: 0.5 gives 0.4 + 0.6 = 1, an unchanged scale.
    SetBrightnessParams((1.0f - b) * 0.8f + 1.2f * b, 0.0f);
}

float GetDisplayCalibration() { return 1.0f; }

void ApplyDisplayCalibration(float) {}
