#pragma once
// The boss of world 1 (Waters). Its fields are the signals the level's boss beats
// set and read; the boss's states act on them.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/bosses/StandInBoss.h"
#include "game/tuning/TuningValues.h"

class BeatInstance;

constexpr int kWatersBossBarrelCount = 3;

class WatersBoss : public StandInBoss {
public:
    static constexpr int kWorldIndex = 1;

    WatersBoss() : StandInBoss(kWorldIndex) {}

    // 0 none; 1 take the rail; 2 start the rail run along railVector.
    uint8_t railRequest = 0;
    // 0 none; 1 a deep dip; any other value a shallow one.
    uint8_t dipRequest = 0;
    // Written by the obstacle that keeps pace with the boss (1 deep, 2
    // shallow); no state of the boss reads it.
    uint8_t sinkRequest = 0;
    bool struck = false;  // a hit on the boss
    bool surfaceRequested = false;
    Vector4 shootOffset;        // the shot effect's place from the body
    Vector4 position;           // the body (w 0)
    Vector4 velocity;           // units per second
    float launchHeight = 0.0f;  // the height of the dip the thrown beats leave from
    Vector4 railVector;         // the rail run's velocity
    // The first three barrels made, in order; not owned and never followed
    // (a slot only tells whether barrels exist).
    BeatInstance* introBarrels[kWatersBossBarrelCount] = {nullptr, nullptr, nullptr};

    friend void SetWatersBossTargetOffset(WatersBoss& boss, const Vector4& target);
};

// The acceleration (units per second squared) the thrown beats fall with.
inline float GetWatersBossBeatFallSpeed() { return 14.222218f; }
inline float GetWatersBossSurfaceHeight() { return -11.0f; }
inline float GetWatersBossSinkHeight() { return -14.0f; }
inline float GetWatersBossDropHeight() { return -16.0f; }
// The depth (z) the thrown beats aim at.
inline float GetWatersBossLaunchDepth() { return 6.0f; }

// Where the thrown beats leave: (the boss's x, launchHeight + 3.5, 0, 0).
inline Vector4 GetWatersBossLaunchPoint(const WatersBoss& boss) {
    return Vector4(boss.position.x, boss.launchHeight + 3.5f, 0.0f, 0.0f);
}

// A thrown beat's start velocity (vx, vy, 0, 0): a flight of 14 units (12.5
// when low) against the runner closing at the run speed, falling at the
// fall speed, to 3 below its start.
inline Vector4 GetWatersBossLaunchVelocity(const WatersBoss& /*boss*/, bool low) {
    constexpr float kThrowSpeed = 4.26667f;
    float runSpeed = Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f;
    float t = (low ? 12.5f : 14.0f) / (kThrowSpeed + runSpeed);
    float vy = (GetWatersBossBeatFallSpeed() * t * t / 2.0f - 3.0f) / t;
    return Vector4(-kThrowSpeed, vy, 0.0f, 0.0f);
}

// shootOffset = target - position (w 0), and the shot effect starts over
// (recorded as "SetWatersBossTargetOffset").
inline void SetWatersBossTargetOffset(WatersBoss& boss, const Vector4& target) {
    const Vector4& p = boss.position;
    boss.shootOffset = Vector4(target.x - p.x, target.y - p.y, target.z - p.z, 0.0f);
    boss.Record("SetWatersBossTargetOffset");
}
