#pragma once
// The tuning values the physics layer reads, with their built-in defaults.
// Read them through GetPhysicsTuning each time they are needed, so a value
// changed while the game runs takes effect at the next read.

struct PhysicsTuning {
    bool debugEnable = false;  // "Debug - Enable"
    // "Beats- Goomba Forgiveness": how far a trampoline's top may lie above
    // the feet of a runner that lands on it.
    float goombaForgiveness = 0.1f;
    float levelBpm = 160.0f;   // "Timing - LevelBPM": beats per minute of the level being played
    float levelSpeedX = 4.0f;  // "Timing - LevelSpeedX": run speed in units per beat
};

inline PhysicsTuning& GetPhysicsTuning() {
    static PhysicsTuning tuning;
    return tuning;
}

// The run speed in units per second.
inline float GetRunSpeed() {
    const PhysicsTuning& tuning = GetPhysicsTuning();
    return tuning.levelSpeedX * tuning.levelBpm / 60.0f;
}
