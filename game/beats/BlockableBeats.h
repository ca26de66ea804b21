#pragma once
// Blockable beats, blocked by the runner and sent flying: types 2, 4
// (bobbing on a sine), 77, 87 and 92.

#include "game/beats/BeatTypeTemplate.h"

class BeatType02Template : public SingleBeatTypeTemplate<2> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

// Bobs on a sine.
class BeatType04Template : public BobbingBeatTypeTemplate<4, BeatType04Instance> {
public:
    using BobbingBeatTypeTemplate::BobbingBeatTypeTemplate;
};

class BeatType77Template : public SingleBeatTypeTemplate<77> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType87Template : public SingleBeatTypeTemplate<87, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType92Template : public SingleBeatTypeTemplate<92, BeatTypes90To94Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
