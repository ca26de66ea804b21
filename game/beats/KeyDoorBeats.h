#pragma once
// Keys (43 to 49) and their doors (50 to 56).

#include "game/beats/BeatTypeTemplate.h"

// Types 43 to 49.
class BeatTypes43To49Template : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;
};

// Types 50 to 56.
class BeatTypes50To56Template : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;
};
