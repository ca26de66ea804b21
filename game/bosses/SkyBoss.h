#pragma once
// The boss of world 0 (Sky). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "game/bosses/StandInBoss.h"

class SkyBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 0;

    SkyBoss() : StandInBoss(kWorldIndex) {}
};
