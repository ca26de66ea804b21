#pragma once
// The other beats of the boss fights of worlds 0 to 2: types 62, 64, 66
// (the depth drop), 69, 71, 72 and 73.

#include "game/beats/BeatTypeTemplate.h"

class BeatType62Template : public SingleBeatTypeTemplate<62> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType64Template : public SingleBeatTypeTemplate<64> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BossDepthDropTemplate : public SingleBeatTypeTemplate<66> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType69Template : public SingleBeatTypeTemplate<69> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType71Template : public SingleBeatTypeTemplate<71> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType72Template : public SingleBeatTypeTemplate<72> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType73Template : public SingleBeatTypeTemplate<73> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
