#pragma once
// The boss of world 3 (Cyber). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "game/bosses/StandInBoss.h"

class CyberBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 3;

    CyberBoss() : StandInBoss(kWorldIndex) {}
};
