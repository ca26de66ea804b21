#pragma once
// A boss class's checkpoint: whether one was passed and the phase counter
// it saved. Each boss class keeps one as a class static, so that it outlives
// the boss object, which is made again whenever the level is entered.

#include <cstdint>

struct BossCheckpoint {
    bool saved = false;
    int32_t phase = 0;

    void Save(int32_t phase_) {
        saved = true;
        phase = phase_;
    }
    // The saved phase stays: only the flag tells that there is none.
    void Clear() { saved = false; }
};
