#pragma once
// Trigger beats: the bonk trigger (1), the sound trigger (9), the shake
// trigger (12) and the camera trigger (13).

#include "game/beats/BeatTypeTemplate.h"

class BeatType01Template : public SingleBeatTypeTemplate<1> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType09Template : public SingleBeatTypeTemplate<9> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType12Template : public SingleBeatTypeTemplate<12> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType13Template : public SingleBeatTypeTemplate<13> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
