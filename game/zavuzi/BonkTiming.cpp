/*
 * Computes a bonk's pause and carry times and the eased path of the carry.
 */
#include "game/zavuzi/BonkTiming.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

BonkTimes ComputeBonkTimes(float secondsPerBeat, float secondsPerBar, float timeToNextBar) {
    // With beat 0.5, bar 2 and 0.3 to the next bar this gives 1.8, which is under a bar and
    // becomes 3.8; with the pause that is 4.3, two bars after the next boundary.
    float transport = timeToNextBar + secondsPerBar - secondsPerBeat;
    if (secondsPerBar > transport) transport += secondsPerBar;
    return BonkTimes{secondsPerBeat, transport};
}

BonkEase ComputeBonkEase(float distance) {
    // A distance of 48 gives 0.25 and 0.75; short or negative distances use halves.
    if (distance > 2.0f * kBonkEaseDistance) {
        const float fraction = kBonkEaseDistance / distance;
        return BonkEase{fraction, 1.0f - fraction};
    }
    return BonkEase{0.5f, 0.5f};
}

float BonkCarryShare(float remaining, float duration) {
    const float r = remaining / duration;
    return 0.5f + 0.5f * std::sin(r * kPi - kPi * 0.5f);
}

float BonkCarryDepthAt(float s, const BonkEase& ease) {
    if (s < ease.fraction) return kBonkCarryDepth * std::sin((s / ease.fraction) * kPi * 0.5f);
    if (s >= ease.outStart) {
        return kBonkCarryDepth * std::sin(kPi * 0.5f * (s - ease.outStart) / ease.fraction + kPi * 0.5f);
    }
    return kBonkCarryDepth;
}
