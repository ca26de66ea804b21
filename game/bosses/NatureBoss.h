#pragma once
// The boss of world 2 (Super-Nature). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"

constexpr int kNatureBossEffectCount = 3;
constexpr int kNatureBossKickEffect = 1;

class NatureBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 2;

    NatureBoss() : StandInBoss(kWorldIndex) {}

    // The kick effect starts over at point - position + (0, 2, 0) (recorded
    // as "PlaceKickEffect").
    void PlaceKickEffect(const Vector4& point) {
        effectOffsets[kNatureBossKickEffect] =
            Vector4(point.x - position.x, point.y - position.y + 2.0f, point.z - position.z, 0.0f);
        Record("PlaceKickEffect");
    }

    Vector4 position;  // the body (w 0)
    Vector4 velocity;  // units per second
    // The shot beat writes 2 once, at the boss's x, with its position in shotOrigin.
    uint8_t shotCue = 0;
    bool struck = false;     // the shot was struck back: a hit
    bool attackCue = false;  // a beat is at the boss's home distance ahead of the runner
    bool throwCue = false;   // the thrown obstacle is at the boss
    Vector4 shotOrigin;
    // From position: the shoot, kick and saw effects.
    Vector4 effectOffsets[kNatureBossEffectCount];
};

// The y the boss keeps pace at; its beats land 4 below it.
inline float GetNatureBossTrackHeight() { return 4.0f; }
