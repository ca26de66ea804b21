#pragma once
// The boss of world 4 (Gears). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "game/bosses/StandInBoss.h"

class GearsBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 4;

    GearsBoss() : StandInBoss(kWorldIndex) {}
};
