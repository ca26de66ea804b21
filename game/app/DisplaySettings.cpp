/*
 * Holds one brightness value for the whole program; calibration has no state.
 */
#include "game/app/DisplaySettings.h"

#include <cmath>

namespace {
constexpr float kDefaultBrightness = 0.5f;
float g_brightness = kDefaultBrightness;
}  // namespace

float GetBrightness() { return g_brightness; }

// NaN becomes 0, as fmax returns its other argument.
void SetBrightness(float brightness) { g_brightness = std::fmin(1.0f, std::fmax(0.0f, brightness)); }

float GetDisplayCalibration() { return 1.0f; }

void ApplyDisplayCalibration(float) {}
