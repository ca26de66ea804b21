#pragma once
// The level's start marker (29), its end beat (30) and the base under
// the end cannon (31).

#include "game/beats/BeatTypeTemplate.h"

class BeatType29Template : public SingleBeatTypeTemplate<29> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class EndSequenceTemplate : public SingleBeatTypeTemplate<30> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class CannonBaseTemplate : public SingleBeatTypeTemplate<31> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
