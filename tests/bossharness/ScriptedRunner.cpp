#include "tests/bossharness/ScriptedRunner.h"

#include "game/tuning/TuningValues.h"

// Dividing by 60 turns beats per minute into beats per second.
float ScriptedRunner::RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

void ScriptedRunner::Start(float startX_) {
    startX = startX_;
    x = startX_;
    checkpointX = 0.0f;
    checkpointSet = false;
    hit = false;
    moveState = 2;
}

void ScriptedRunner::Step(float dt) {
    if (!hit) x += RunSpeed() * dt;
}

void ScriptedRunner::Restart() {
    x = checkpointSet ? checkpointX : startX;
    hit = false;
    moveState = 2;
}

void ScriptedRunner::GetAnimBounds(float out[4]) const {
    out[0] = -0.5f;
    out[1] = 0.0f;
    out[2] = 0.5f;
    out[3] = 2.0f;
}
