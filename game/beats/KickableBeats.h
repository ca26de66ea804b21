#pragma once
// Kickable beats: types 23, 76, 88, 93 and 94.

#include "game/beats/BeatTypeTemplate.h"

class BeatType23Template : public SingleBeatTypeTemplate<23> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType76Template : public SingleBeatTypeTemplate<76> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType88Template : public SingleBeatTypeTemplate<88, BeatTypes84To89Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType93Template : public SingleBeatTypeTemplate<93, BeatTypes90To94Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType94Template : public SingleBeatTypeTemplate<94, BeatTypes90To94Instance> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
