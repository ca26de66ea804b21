#pragma once
// The boss of world 0 (Sky). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"

class SkyBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 0;

    SkyBoss() : StandInBoss(kWorldIndex) {}

    // A point of the level the boss's dive strikes at (x, y, z, 0): written
    // by the strike-target pad when a player jumps off it, together with
    // the flag; the dive clears the flag when it strikes.
    Vector4 strikeTarget;
    bool strikeTargetSet = false;
};
