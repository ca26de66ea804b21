#pragma once
// The tutorial prompt beat (15), which opens a panel named by its
// placement.

#include "game/beats/BeatTypeTemplate.h"

class LevelMenuTemplate : public SingleBeatTypeTemplate<15> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;
};
