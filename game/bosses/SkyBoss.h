#pragma once
// The boss of world 0 (Sky). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"

class SkyBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 0;

    SkyBoss() : StandInBoss(kWorldIndex) {}

    // The shot beat's catch point: shootOffset = target - position + (0, 0.5,
    // 0) (w 0), and the shot effect starts over (recorded as "AimShot").
    void AimShot(const Vector4& target) {
        shootOffset = Vector4(target.x - position.x, target.y - position.y + 0.5f, target.z - position.z, 0.0f);
        Record("AimShot");
    }

    // The shot the shot beat asks for: the animation variant (0 or 1) and
    // the lane (0, 1 or 2), -1 for none.
    int32_t shotVariant = -1;
    int32_t shotLane = -1;
    bool diveRequested = false;       // the fireball beat reached the boss: it dives after it
    bool struck = false;              // a hit on the boss
    bool shotReadyRequested = false;  // a shot is on its way
    bool shotRequested = false;       // the boss is level with the shot
    // A point of the level the boss's dive strikes at (x, y, z, 0): written
    // by the strike-target pad when a player jumps off it, together with
    // the flag; the dive clears the flag when it strikes.
    Vector4 strikeTarget;
    bool strikeTargetSet = false;
    Vector4 shootOffset;  // the shot effect's place from the body
    Vector4 position;     // the villain's body (w 0)
    Vector4 velocity;     // units per second; the dive takes the fireball beat's
};
