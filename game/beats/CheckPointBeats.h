#pragma once
// Checkpoints (33) and the companion standing at each (34).

#include "game/beats/BeatTypeTemplate.h"

class CheckPointTemplate : public SingleBeatTypeTemplate<33> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class CheckPointCompanionTemplate : public SingleBeatTypeTemplate<34> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
