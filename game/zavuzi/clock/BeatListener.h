#pragma once
// Told by a beat clock on the ticks of the sets it has been added to.

#include <cstdint>

class BeatListener {
public:
    virtual ~BeatListener() = default;
    // count is the index of the set being told: the bar count for the bar set,
    // else the beat, half-beat or quarter-beat index since the last bar.
    virtual void OnTick(uint32_t count) = 0;
};
