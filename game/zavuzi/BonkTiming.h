#pragma once
// The timing and path of a bonk: a pause of one beat, then a carry back to
// the respawn point that ends on a bar boundary, sinking into the background
// near both ends of the way. Pure functions of the clock's values.

// Seconds; the whole bonk (pause + transport) ends on a bar boundary.
struct BonkTimes {
    float pause;
    float transport;
};

// Share of the carry spent sinking (and rising); the rise starts at outStart.
struct BonkEase {
    float fraction;
    float outStart;
};

constexpr float kBonkCarryDepth = -4.0f;          // z of the carry, into the background
constexpr float kBonkEaseDistance = 12.0f;        // units of the way spent sinking or rising
constexpr float kNoCheckpointX = -3.4028235e38f;  // the restart point's x without a checkpoint

// secondsPerBeat, secondsPerBar > 0; timeToNextBar in seconds (0..bar).
// Transport = time to the next bar + one bar - one beat, one bar more when
// that is shorter than a bar.
BonkTimes ComputeBonkTimes(float secondsPerBeat, float secondsPerBar, float timeToNextBar);
// distance = bonk x - respawn x; carries up to two ease distances split in halves.
BonkEase ComputeBonkEase(float distance);
// 1 at the start of the carry to 0 at its end, eased; remaining 0..duration, duration > 0.
float BonkCarryShare(float remaining, float duration);
// z for the carry share s (0..1): 0 at both ends, the carry depth between the eases.
float BonkCarryDepthAt(float s, const BonkEase& ease);
