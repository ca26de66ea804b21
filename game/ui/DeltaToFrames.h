#pragma once
// The in-game screen's conversion of step time to animation frames.

// Animation frames for dt seconds: 60 a second; a step of more than 10
// frames (a stall) counts as one.
inline float DeltaToFrames(float dt) {
    float frames = 60.0f * dt;
    return frames > 10.0f ? 1.0f : frames;
}
