#pragma once
// Circle and square loops (39 to 42).

#include "game/beats/BeatTypeTemplate.h"

// Types 39 to 42.
class LoopTemplate : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;
};
