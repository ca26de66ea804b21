#pragma once
// The display settings of the application: the brightness the post effects
// use and the display calibration, which this platform does not apply.
// Main thread only.

// 0 to 1, 0.5 until set.
float GetBrightness();
// Stores the brightness clamped to 0 to 1.
void SetBrightness(float brightness);
// Always 1.0 on this platform.
float GetDisplayCalibration();
// Nothing on this platform.
void ApplyDisplayCalibration(float calibration);
