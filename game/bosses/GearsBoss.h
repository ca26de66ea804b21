#pragma once
// The boss of world 4 (Gears). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"

class GearsBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 4;

    GearsBoss() : StandInBoss(kWorldIndex) {}

    Vector4 position;           // the body's position (w kept 0)
    bool hit = false;           // a hit landed on the boss
    bool shootRequest = false;  // a beat asks the boss to fire its beam
};
