#pragma once
// Scenery (57, 60), the retro cartridge (95) and the pacer (96).

#include "game/beats/BeatTypeTemplate.h"

class BeatType57Template : public SingleBeatTypeTemplate<57> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType60Template : public SingleBeatTypeTemplate<60> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType95Template : public SingleBeatTypeTemplate<95, BeatType95Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType96Template : public SingleBeatTypeTemplate<96, BeatType96Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
