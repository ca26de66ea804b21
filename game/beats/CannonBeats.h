#pragma once
// The end-of-level cannon (58) and its target (59).

#include "game/beats/BeatTypeTemplate.h"

class BeatType58Template : public SingleBeatTypeTemplate<58> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};

class BeatType59Template : public SingleBeatTypeTemplate<59> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
