#pragma once
// The boss of world 2 (Super-Nature). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "game/bosses/StandInBoss.h"

class NatureBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 2;

    NatureBoss() : StandInBoss(kWorldIndex) {}
};
