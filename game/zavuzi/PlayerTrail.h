#pragma once
// The ribbon behind a runner. Until the trail itself is built it keeps only
// the fields the player sets: it simulates and draws nothing.

#include <cstdint>

class PlayerTrail {
public:
    // Empty, with maximum alpha 255.
    PlayerTrail() = default;

    // The material of the character's costume; nothing yet.
    void SetMaterial(int character, int costume) { (void)character, (void)costume; }
    void ReleaseMaterial() {}
    // From the character resource's trail anchors; nothing yet.
    void Init(const uint8_t* anchors) { (void)anchors; }
    void ReleaseSimulation() {}
    // Back to the model's pose, disabled, alpha 0, with the given maximum alpha.
    void ResetToPose(uint8_t alphaLimit) {
        enabled = false;
        alpha = 0;
        maxAlpha = alphaLimit;
    }

    bool enabled = false;
    uint8_t alpha = 0;
    uint8_t maxAlpha = 255;
};
