#pragma once
// The height of a runner lifted over a fan: an eased rise from the entry
// height to the fan's top as x goes from the entry x to the fan's centre.
// World units.

// y at x; the curve's parameter is held to 0..1, and a fan whose end x is at
// or before its start x gives the target height at once.
float FanLiftY(float startX, float endX, float startY, float targetY, float x);
