#pragma once
// Hazard beats, which the runner may not touch: types 3 and 5 (bobbing on
// a sine).

#include "game/beats/BeatTypeTemplate.h"

class BeatType03Template : public SingleBeatTypeTemplate<3> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

// Bobs on a sine.
class BeatType05Template : public BobbingBeatTypeTemplate<5, BeatType04Instance> {
public:
    using BobbingBeatTypeTemplate::BobbingBeatTypeTemplate;
};
