#pragma once
// A float that follows a target at a limited rate and, once there, drifts
// back and forth within a band around it, optionally inside fixed limits.
// The owner sets the rates and steps it with the frame time.

#include <cstdint>

struct DampedValue {
    // v clamped to the limits when limited; value = target = v; settled.
    void Set(float v);
    // v clamped to the limits when limited. When v is NearlyEqual neither to
    // the target nor to the value, it becomes the target, the value starts
    // moving and the drift speed turns toward it. Otherwise nothing changes.
    void SetTarget(float v);
    void SetDriftSpeed(float v) { driftSpeed = v; }
    void SetRate(float v) { rate = v; }
    void SetRange(float v) { range = v; }
    // Stores the limits and switches them on; the value is not re-clamped.
    void SetLimits(float minimum, float maximum);
    // Moving: toward the target by at most dt·rate, never past it. Settled:
    // drifts by dt·driftSpeed and turns around at the band's edges (cut to
    // the limits when limited).
    void Update(float dt);

    float value = 0.0f;
    float target = 0.0f;
    float minValue = 0.0f;    // used only when limited
    float maxValue = 0.0f;    // used only when limited
    float driftSpeed = 0.0f;  // units per second, signed; flips at each band edge
    float rate = 0.0f;        // approach speed, units per second
    float range = 0.0f;       // half width of the drift band
    uint8_t limited = 0;
    uint8_t moving = 0;

private:
    float Limit(float v) const;
};
