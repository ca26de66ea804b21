#pragma once
// Pick-ups: gold (18), the level's treasure (19) and the mode-up (20).

#include "game/beats/BeatTypeTemplate.h"

class BeatType18Template : public SingleBeatTypeTemplate<18> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType19Template : public SingleBeatTypeTemplate<19> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType20Template : public SingleBeatTypeTemplate<20> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
