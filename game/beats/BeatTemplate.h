#pragma once

#include <cstdint>

class BeatInstance;

enum BeatTypeId : int32_t {
    kBeatType01 = 1,
    kBeatType27 = 27,
    kBeatType28 = 28,
    kBeatType35 = 35,
    kBeatType36 = 36,
    kBeatType37 = 37,
    kBeatType62 = 62,
};

class BeatTemplate {
public:
    virtual ~BeatTemplate() = default;

    virtual int32_t GetType() const { return 0; }
    virtual void OnContact(BeatInstance*, int) {}
    virtual void OnHit(BeatInstance*, int) {}
    virtual void OnKick(BeatInstance*, int) {}
    virtual void OnBlock(BeatInstance*, int) {}

    void GetBounds(float out[4]) const {
        out[0] = bounds[0];
        out[1] = bounds[1];
        out[2] = bounds[0] + bounds[2];
        out[3] = bounds[1] + bounds[3];
    }

    float bounds[4] = {0, 0, 0, 0};
};
