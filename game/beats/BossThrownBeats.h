#pragma once
// Obstacles the bosses of worlds 0 to 2 throw, catch or are hit by: types
// 61, 65, 67, 68 and 70.

#include "game/beats/BeatTypeTemplate.h"

class BeatType61Template : public SingleBeatTypeTemplate<61> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType65Template : public SingleBeatTypeTemplate<65> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType67Template : public SingleBeatTypeTemplate<67> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType68Template : public SingleBeatTypeTemplate<68> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType70Template : public SingleBeatTypeTemplate<70> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
