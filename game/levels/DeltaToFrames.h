#pragma once
// The game logic's frame time: fixed steps a second, and step time as
// animation frames.

// The fixed steps of the game logic a second.
inline float GetFrameRate() { return 60.0f; }

// Animation frames for dt seconds: 60 a second; a step of more than 10
// frames (a stall) counts as one.
inline float DeltaToFrames(float dt) {
    float frames = GetFrameRate() * dt;
    return frames > 10.0f ? 1.0f : frames;
}
