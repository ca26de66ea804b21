/*
 * Answers the option queries with constants and maps a window point by shifting it to the
 * viewport's corner and scaling it; with this viewport both factors are 1.
 */
#include "game/app/InputOptionsStandIn.h"

namespace {
constexpr float kViewport[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
}

namespace GameOptions {

bool IsWindowed() { return true; }

bool GetVibration() { return true; }

}  // namespace GameOptions

bool WindowToGameCoords(Vector4* out, const Vector4& window) {
    const float x = kViewport[0];
    const float y = kViewport[1];
    const float width = kViewport[2];
    const float height = kViewport[3];
    // The edges count as inside, so x = 1280 still maps.
    if (window.x < x || window.x > x + width || window.y < y || window.y > y + height) return false;
    *out = Vector4((window.x - x) * 1280.0f / width, (window.y - y) * 720.0f / height, 0.0f, 0.0f);
    return true;
}
