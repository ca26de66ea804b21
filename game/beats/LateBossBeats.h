#pragma once
// The beats of the boss fights of worlds 3 and 4: types 78 to 83 and 89.

#include "game/beats/BeatTypeTemplate.h"

class BeatType78Template : public SingleBeatTypeTemplate<78> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType79Template : public SingleBeatTypeTemplate<79> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType80Template : public SingleBeatTypeTemplate<80> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType81Template : public SingleBeatTypeTemplate<81> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType82Template : public SingleBeatTypeTemplate<82> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType83Template : public SingleBeatTypeTemplate<83> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType89Template : public SingleBeatTypeTemplate<89, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
