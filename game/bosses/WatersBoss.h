#pragma once
// The boss of world 1 (Waters). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "game/bosses/StandInBoss.h"

class WatersBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 1;

    WatersBoss() : StandInBoss(kWorldIndex) {}
};
